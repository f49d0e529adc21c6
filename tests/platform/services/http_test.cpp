/*
 * Runs the HTTP client against a small server on the loopback address, and checks request
 * validation and transport settings without any traffic. The server accepts and answers on its own
 * thread while the test thread steps engine frames, which is what moves a request forward.
 * Transfers take real time, so the waiting loops pause between frames and give up after a fixed
 * number. A test reads what the server received after its request has finished.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/services/http.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;

namespace {

// A one-connection HTTP server on 127.0.0.1: answers the first request with a canned
// response (or never, to provoke a time-out) and stops itself after a few seconds at most.
class TinyServer {
public:
    explicit TinyServer(std::string response, bool answer = true) : _response(std::move(response)), _answer(answer) {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname reads the choice back below, in
        // network byte order.
        addr.sin_port = 0;
        int one = 1;
        ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // On failure the port stays 0 and no thread is started, which is why the destructor tests
        // joinable.
        if (::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(_listen, 4) != 0) return;
        socklen_t len = sizeof addr;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        // Started last, when the socket is listening and the port is known. Connections that
        // arrive before accept wait in the listen queue.
        _thread = std::thread([this] { Serve(); });
    }
    ~TinyServer() {
        // The order matters: the flag ends the thread's waiting loops, the join waits for it to
        // leave, and only then is the socket it may be polling closed.
        _stop = true;
        if (_thread.joinable()) _thread.join();
        if (_listen >= 0) ::close(_listen);
    }
    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    // What the server received; read after the request finished.
    std::string Received() const {
        while (!_served && !_stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return _received;
    }
    int Connections() const { return _connections; }

private:
    // Waits in slices of 20 ms so that _stop is noticed quickly; 250 slices make about five
    // seconds before it gives up.
    bool WaitReadable(int fd) {
        for (int waited = 0; waited < 5000 && !_stop; waited += 20) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }
    // Takes one connection, reads until the headers and the announced body are complete, stores
    // the text, then answers or stays silent.
    void Serve() {
        if (!WaitReadable(_listen)) return;
        int fd = ::accept(_listen, nullptr, nullptr);
        if (fd < 0) return;
        ++_connections;
        std::string in;
        char buffer[4096];
        while (WaitReadable(fd)) {
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // Zero means the client closed its side and a negative value is an error; either way,
            // what has arrived so far is kept.
            if (n <= 0) break;
            in.append(buffer, static_cast<std::size_t>(n));
            auto end = in.find("\r\n\r\n");
            // The headers may arrive in several pieces, so keep reading until the blank line is
            // there.
            if (end == std::string::npos) continue;
            auto cl = in.find("Content-Length: ");
            // 16 is the length of "Content-Length: "; stoul stops at the line end after the
            // digits. Without the header the body counts as empty.
            std::size_t body = cl == std::string::npos ? 0 : std::stoul(in.substr(cl + 16));
            // The 4 covers the blank line's "\r\n\r\n": with end at 100 and a body of 20, the
            // request is complete at 124 bytes.
            if (in.size() >= end + 4 + body) break;
        }
        // Must be stored before _served is set, because Received reads the string from the test
        // thread as soon as it sees the flag.
        _received = in;
        _served = true;
        // MSG_NOSIGNAL keeps a client that has already hung up from ending the test process with
        // SIGPIPE. A silent server holds the connection open until its destructor runs.
        if (_answer) {
            ::send(fd, _response.data(), _response.size(), MSG_NOSIGNAL);
        } else {
            while (!_stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::close(fd);
    }

    std::string _response;
    bool _answer;
    int _listen = -1;
    int _port = 0;
    std::thread _thread;
    std::atomic<bool> _stop{false};
    std::atomic<bool> _served{false};
    std::atomic<int> _connections{0};
    std::string _received;
};

// Each header in extra must end with its own "\r\n", since the blank line that closes the headers
// follows directly.
std::string Response(int status, const std::string& reason, const std::string& body, const std::string& extra = "") {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

// Runs frames (with a short real pause, since the transfer happens on real sockets) until
// the request is done; bounded.
int FramesUntilDone(Engine& engine, const HttpRequest& request) {
    // Returns a frame number from 1 up, or -1 after 3000 frames, which is at least six seconds of
    // pauses; callers therefore check for a result above 0.
    for (int frame = 1; frame <= 3000; ++frame) {
        testing_support::Step(engine);
        if (request.IsDone()) return frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
}

// Sends Options from Start, so a test must fill them in before the first frame. Error begins as
// "unset" so that an empty text proves the routine ran to its end.
class Subscriber : public Component {
public:
    HttpRequestOptions Options;
    bool Finished = false;
    std::string Error = "unset";
    void Start() override { StartRoutine(Send()); }

private:
    Routine Send() {
        // The handle is a local of the coroutine, so it stays alive across the wait below.
        HttpRequest request = Http::Of(GetEngine()).Send(Options);
        co_await request.Finished();
        Finished = true;
        Error = request.Error();
    }
};

TEST(Http, APostWithHeadersAndBodySucceedsAndIsWaitedOnInARoutine) {
    // Declared before the engine, so it is destroyed after it and outlives the client's side of
    // the connection.
    TinyServer server(Response(200, "OK", R"({"id":"1"})"));
    auto engine = MakeEngine();
    auto& subscriber = engine->CreateObject("Form").AddComponent<Subscriber>();
    subscriber.Options = HttpRequestOptions::Make("POST", server.Url("/3.0/lists/abc/members"))
                             .Header("Authorization", "apikey secret-us1")
                             .Body(R"({"email_address":"a@b.com","status":"subscribed"})");
    for (int i = 0; i < 3000 && !subscriber.Finished; ++i) {
        testing_support::Step(*engine);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(subscriber.Finished);
    EXPECT_EQ(subscriber.Error, "");
    std::string received = server.Received();
    // rfind with position 0 only matches at the very start, so this checks the request line.
    EXPECT_EQ(received.rfind("POST /3.0/lists/abc/members HTTP/1.1\r\n", 0), 0u) << received;
    EXPECT_NE(received.find("\r\nAuthorization: apikey secret-us1\r\n"), std::string::npos) << received;
    EXPECT_NE(received.find(R"({"email_address":"a@b.com","status":"subscribed"})"), std::string::npos);
    // Never in the log: the key and the body.
    for (const auto& line : engine->GetLog().Recent()) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("subscribed"), std::string::npos) << line;
    }
}

TEST(Http, StatusHandling) {
    struct Case {
        int status;
        const char* reason;
        bool error;
    };
    for (Case c : {Case{200, "OK", false}, Case{204, "No Content", false}, Case{302, "Found", false},
                   Case{400, "Bad Request", true}, Case{404, "Not Found", true}, Case{500, "Server Error", true}}) {
        SCOPED_TRACE(c.status);
        std::string body = c.status == 204 ? "" : "body";
        // The Location header gives the client something to follow; the status must still be 302
        // afterwards.
        TinyServer server(Response(c.status, c.reason, body, c.status == 302 ? "Location: /elsewhere\r\n" : ""));
        auto engine = MakeEngine();
        HttpRequest request = Http::Of(*engine).Send(HttpRequestOptions::Make("GET", server.Url("/members/x")));
        EXPECT_FALSE(request.IsDone());
        ASSERT_GT(FramesUntilDone(*engine, request), 0);
        EXPECT_EQ(request.Status(), c.status);
        EXPECT_EQ(!request.Error().empty(), c.error) << request.Error();
        if (c.error) {
            EXPECT_NE(request.Error().find(std::to_string(c.status)), std::string::npos);
        }
        EXPECT_EQ(request.Text(), body);
        EXPECT_EQ(server.Connections(), 1) << "redirects are not followed";
        EXPECT_EQ(server.Received().rfind("GET /members/x HTTP/1.1\r\n", 0), 0u);
    }
}

TEST(Http, ASilentServerTimesOut) {
    TinyServer server("", false);
    auto engine = MakeEngine();
    // Both limits lie far below the server's five seconds and the loop's six, so it is the client
    // that gives up first.
    HttpRequest request = Http::Of(*engine).Send(HttpRequestOptions::Make("GET", server.Url()).Timeouts(200, 300));
    ASSERT_GT(FramesUntilDone(*engine, request), 0);
    EXPECT_FALSE(request.Error().empty());
    // No response arrived, so there is no status to report.
    EXPECT_EQ(request.Status(), 0);
}

TEST(Http, ARefusedConnectionIsAnError) {
    int port;
    {
        // Once this scope ends nothing listens on the port, so connecting to it is refused.
        TinyServer server("", false);  // take a free port, then close it
        port = std::stoi(server.Url().substr(std::string("http://127.0.0.1:").size()));
    }
    auto engine = MakeEngine();
    HttpRequest request = Http::Of(*engine).Send(HttpRequestOptions::Make("GET", "http://127.0.0.1:" + std::to_string(port) + "/"));
    ASSERT_GT(FramesUntilDone(*engine, request), 0);
    EXPECT_FALSE(request.Error().empty());
}

TEST(Http, RequestsThatCannotBeSentFailAtOnce) {
    auto engine = MakeEngine();
    Http& http = Http::Of(*engine);
    using O = HttpRequestOptions;
    // In turn: two schemes other than http and https, a line break in the URL, a space in the
    // method, a line break in a header value and a space in a header name.
    for (const O& bad : {O::Make("GET", "ftp://127.0.0.1/"), O::Make("GET", "file:///etc/passwd"),
                         O::Make("GET", "https://a.example/\r\nX: y"), O::Make("GET /x", "https://a.example/"),
                         O::Make("GET", "https://a.example/").Header("A", "b\r\nInjected: 1"),
                         O::Make("GET", "https://a.example/").Header("Bad Name", "v")}) {
        SCOPED_TRACE(bad.url);
        HttpRequest request = http.Send(bad);
        // Done without a single frame, and the count below shows that nothing was queued.
        EXPECT_TRUE(request.IsDone());
        EXPECT_FALSE(request.Error().empty());
    }
    EXPECT_EQ(http.ActiveCount(), 0u);
}

TEST(Http, TransportVerifiesTlsAndFollowsNoRedirects) {
    HttpTransportSettings s = HttpTransportSettings::For(HttpRequestOptions::Make("GET", "https://us1.api.example/3.0/lists/x/members"));
    EXPECT_TRUE(s.verifyPeer);
    EXPECT_TRUE(s.verifyHost);
    EXPECT_FALSE(s.followRedirects);
    EXPECT_FALSE(s.verbose);
    EXPECT_STREQ(s.protocols, "http,https");
    EXPECT_GT(s.connectTimeoutMs, 0);
    EXPECT_GT(s.timeoutMs, 0);
    // Zero and negative limits must be replaced by positive ones, not passed on.
    s = HttpTransportSettings::For(HttpRequestOptions::Make("GET", "https://x.example/").Timeouts(0, -5));
    EXPECT_GT(s.connectTimeoutMs, 0) << "a request always has a time-out";
    EXPECT_GT(s.timeoutMs, 0);
}

}  // namespace

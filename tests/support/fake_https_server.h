#pragma once
// An HTTPS server on the loopback address for tests of code that talks to web services:
// it makes its own certificate authority and a certificate for "localhost", its
// subdomains and 127.0.0.1 when it starts (the tests trust that authority alone), then
// answers one connection at a time through a handler. Nothing outside this machine is
// ever contacted.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct FakeHttpsRequest {
    std::string method;
    std::string path;
    std::string head;  // the request line and headers as received
    std::string body;
    bool HasHeader(const std::string& line) const { return head.find("\r\n" + line + "\r\n") != std::string::npos; }
};

class FakeHttpsServer {
public:
    // The whole response to send, or nothing to hold the connection unanswered until the
    // client gives up.
    using Handler = std::function<std::optional<std::string>(const FakeHttpsRequest&)>;

    explicit FakeHttpsServer(Handler handler);
    ~FakeHttpsServer();
    FakeHttpsServer(const FakeHttpsServer&) = delete;
    FakeHttpsServer& operator=(const FakeHttpsServer&) = delete;

    bool Ready() const { return _port != 0; }
    int Port() const { return _port; }
    // The authority's certificate, as a PEM file.
    const std::string& CaFile() const { return _caFile; }
    std::vector<FakeHttpsRequest> Requests() const;

    static std::string Response(int status, const std::string& body);

private:
    void Serve();
    void HandleConnection(int fd);
    Handler _handler;
    void* _context = nullptr;  // SSL_CTX
    int _listen = -1;
    int _port = 0;
    std::string _folder;  // made for the authority's file, removed with the server
    std::string _caFile;
    std::thread _thread;
    std::atomic<bool> _stop{false};
    mutable std::mutex _mutex;
    std::vector<FakeHttpsRequest> _requests;
};

}  // namespace testing_support

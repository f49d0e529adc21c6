#pragma once
// HTTP(S) requests on one curl multi handle, advanced once per frame at frame begin (no
// threads). TLS peers and host names are verified, redirects are not followed, and every
// request has a connect and a total time-out. Headers and bodies are never logged.
//
//   HttpRequest request = Http::Of(engine).Send(
//       HttpRequestOptions::Make("POST", url).Header("Authorization", key).Body(json));
//   co_await request.Finished();
//   if (request.Error().empty()) ...
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace platform {

struct HttpRequestOptions {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    long connectTimeoutMs = 10000;
    long timeoutMs = 30000;
    std::size_t maxResponseBytes = 1u << 20;

    static HttpRequestOptions Make(std::string method, std::string url) {
        HttpRequestOptions o;
        o.method = std::move(method);
        o.url = std::move(url);
        return o;
    }
    HttpRequestOptions& Header(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    HttpRequestOptions& Body(std::string text) {
        body = std::move(text);
        return *this;
    }
    HttpRequestOptions& Timeouts(long connectMs, long totalMs) {
        connectTimeoutMs = connectMs;
        timeoutMs = totalMs;
        return *this;
    }
};

// What a request asks of the transport; applied to curl as it stands.
struct HttpTransportSettings {
    bool verifyPeer = true;
    bool verifyHost = true;
    bool followRedirects = false;
    bool verbose = false;
    const char* protocols = "http,https";
    long connectTimeoutMs = 0;
    long timeoutMs = 0;
    static HttpTransportSettings For(const HttpRequestOptions& options);
};

struct HttpResponseState {
    bool done = false;
    long status = 0;
    std::string error;  // empty on success; set on transport failure or status >= 400
    std::string text;
    std::size_t limit = 0;
    bool overflow = false;
};

class HttpRequest {
public:
    HttpRequest() = default;
    explicit HttpRequest(std::shared_ptr<HttpResponseState> state) : _state(std::move(state)) {}
    bool IsDone() const { return !_state || _state->done; }
    long Status() const { return _state ? _state->status : 0; }
    const std::string& Error() const;
    const std::string& Text() const;
    // co_await request.Finished() inside a routine.
    WaitAwaiter Finished() const;

private:
    std::shared_ptr<HttpResponseState> _state;
};

class Http : public EngineService {
public:
    explicit Http(Engine& engine);
    ~Http() override;
    static Http& Of(Engine& engine) { return engine.Service<Http>(); }
    int Order() const override { return -100; }

    // Starts a request; it advances at each frame begin. A request that cannot start
    // (bad method, URL scheme or header) is done at once with the error set.
    HttpRequest Send(HttpRequestOptions options);
    // Advances the transfers without waiting; the frame calls it.
    void Poll();
    std::size_t ActiveCount() const { return _active.size(); }
    // The certificate authorities TLS peers are checked against: a PEM file, or empty for
    // the system's. Tests trust the authority they make for their loopback server.
    void SetCaBundle(std::string path) { _caBundle = std::move(path); }

    void OnFrameBegin() override { Poll(); }

private:
    struct Transfer;
    Engine& _engine;
    void* _multi = nullptr;
    std::string _caBundle;
    std::vector<std::unique_ptr<Transfer>> _active;
};

}  // namespace platform

/*
 * Runs HTTP requests on a curl multi handle without blocking the frame. Send checks the options,
 * builds a Transfer and hands its easy handle to curl; Poll advances the transfers and writes each
 * outcome into the HttpResponseState that the caller's HttpRequest shares. A Transfer lives in
 * _active until it finishes or Http is destroyed, while the shared state lasts as long as someone
 * holds it. A request that fails in Send returns already done, so callers handle both kinds of
 * failure alike.
 */
#include "platform/services/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace platform {

namespace {

// Error and Text return references, so a request without state needs strings that outlive the
// call.
const std::string Empty;
const std::string NotStarted = "request not started";

// A line break inside a header value would end that header and begin another, so control
// characters are refused.
bool HasControl(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool IsToken(const std::string& s) {
    if (s.empty()) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// rfind from position 0 can match only at the start, so the rest of the string is not searched.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Owns what curl points to during a request: the header list, the body and the error buffer. It is
// kept behind a unique_ptr so that its address stays fixed when _active grows or shrinks.
struct Http::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::shared_ptr<HttpResponseState> state;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first because it refers to the header list. It must already be off
        // the multi handle, which Poll and ~Http see to.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    static size_t OnData(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        size_t n = size * count;
        // With a limit of 1000 and 900 bytes held, a piece of 200 is refused whole and the 900
        // stay; a piece of 100 still fits. The flag lets Poll tell this abort from other write
        // errors.
        if (self->state->text.size() + n > self->state->limit) {
            self->state->overflow = true;
            return 0;  // aborts the transfer
        }
        self->state->text.append(data, n);
        return n;
    }
};

HttpTransportSettings HttpTransportSettings::For(const HttpRequestOptions& options) {
    HttpTransportSettings s;
    s.connectTimeoutMs = options.connectTimeoutMs > 0 ? options.connectTimeoutMs : 10000;
    // Zero would mean no total time-out to curl, so zero and negative values take the default.
    s.timeoutMs = options.timeoutMs > 0 ? options.timeoutMs : 30000;
    return s;
}

const std::string& HttpRequest::Error() const { return _state ? _state->error : NotStarted; }
const std::string& HttpRequest::Text() const { return _state ? _state->text : Empty; }

WaitAwaiter HttpRequest::Finished() const {
    // The wait holds its own share of the state, so it stays valid if the HttpRequest goes away
    // first.
    auto state = _state;
    return Until([state] { return !state || state->done; });
}

Http::Http(Engine& engine) : _engine(engine) {
    GlobalInit();
    _multi = curl_multi_init();
    if (!_multi) _engine.GetLog().Error("Http: cannot start the transfer engine");
}

Http::~Http() {
    // Pending requests are marked done with an error so that waits on them can end. Handles leave
    // the multi handle first, then the transfers are freed, then the multi handle itself.
    for (auto& t : _active) {
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), t->easy);
        t->state->done = true;
        t->state->error = "request cancelled";
    }
    _active.clear();
    if (_multi) curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

HttpRequest Http::Send(HttpRequestOptions options) {
    auto state = std::make_shared<HttpResponseState>();
    state->limit = options.maxResponseBytes;
    // Gives back a finished request. Once the Transfer exists, returning through here also frees
    // its curl handle and headers.
    auto fail = [&](std::string message) {
        state->done = true;
        state->error = std::move(message);
        return HttpRequest(state);
    };
    if (!_multi) return fail("http unavailable");
    if (!IsToken(options.method)) return fail("invalid method");
    if (HasControl(options.url) || !(StartsWith(options.url, "https://") || StartsWith(options.url, "http://")))
        return fail("invalid url");
    for (const auto& [name, value] : options.headers)
        if (!IsToken(name) || HasControl(value)) return fail("invalid header");

    auto t = std::make_unique<Transfer>();
    t->state = state;
    // Moved into the Transfer because curl does not copy POSTFIELDS data and reads it after Send
    // has returned.
    t->body = std::move(options.body);
    t->easy = curl_easy_init();
    if (!t->easy) return fail("cannot create a request");
    for (const auto& [name, value] : options.headers) {
        std::string line = name + ": " + value;
        // A failed append returns null and leaves the old list intact; keeping the result apart
        // lets the Transfer still free that list.
        curl_slist* next = curl_slist_append(t->headers, line.c_str());
        if (!next) return fail("cannot set headers");
        t->headers = next;
    }
    const HttpTransportSettings s = HttpTransportSettings::For(options);
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, options.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, s.protocols);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, s.protocols);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, s.followRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, s.verifyPeer ? 1L : 0L);
    // curl expects 2 here to match the certificate against the host name.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, s.verifyHost ? 2L : 0L);
    curl_easy_setopt(e, CURLOPT_VERBOSE, s.verbose ? 1L : 0L);
    if (!_caBundle.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, _caBundle.c_str());
    // Keeps curl from using signals for time-outs, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, s.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, s.timeoutMs);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (options.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (options.method == "HEAD") {
        // Tells curl not to expect a body; changing only the method word would leave it waiting
        // for one.
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, options.method.c_str());
    }
    // POST and PUT set the body even when it is empty, so curl sends a length of 0 rather than
    // asking a read callback for data. The explicit size allows zero bytes inside the body.
    if (!t->body.empty() || options.method == "POST" || options.method == "PUT") {
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(_multi), e) != CURLM_OK) return fail("cannot start the request");
    _active.push_back(std::move(t));
    return HttpRequest(state);
}

void Http::Poll() {
    if (!_multi || _active.empty()) return;
    auto* multi = static_cast<CURLM*>(_multi);
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(_active.begin(), _active.end(), [&](const auto& t) { return t->easy == msg->easy_handle; });
        if (it == _active.end()) continue;
        Transfer& t = **it;
        HttpResponseState& st = *t.state;
        // Copied now, because the message is no longer valid once the handle is removed below.
        CURLcode code = msg->data.result;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        st.status = status;
        // Tested first, since the abort in OnData also makes curl report a failure, with a less
        // useful text.
        if (st.overflow) {
            st.error = "response too large";
        } else if (code != CURLE_OK) {
            // curl does not fill the buffer for every error; the generic text for the code stands
            // in then.
            st.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
        } else if (status >= 400) {
            st.error = "HTTP/1.1 " + std::to_string(status);
        }
        st.done = true;
        // Must come before the erase, which destroys the Transfer and its easy handle; t and it
        // are not usable afterwards.
        curl_multi_remove_handle(multi, t.easy);
        _active.erase(it);
    }
}

}  // namespace platform

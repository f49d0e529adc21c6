/*
 * Runs a TLS server on one thread bound to the loopback address. The constructor creates an
 * authority, signs a server certificate with it, writes the authority's certificate to a temp
 * folder, binds a port and starts the thread. Serve accepts a connection, and HandleConnection
 * reads one request, stores it under the mutex and sends what the handler returns. An early return
 * from the constructor leaves the port at 0, which Ready reports as not ready. The destructor
 * raises the stop flag that the waiting loops poll, and joins the thread before it releases the
 * socket and context.
 */
#include "support/fake_https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "support/temp_data_dir.h"

namespace testing_support {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// The context names the subject and issuer certificates, because a value such as "hash" is
// computed from them. X509_add_ext stores a copy, so the extension is freed here; one that OpenSSL
// cannot build is left out.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value)) {
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
}

// A null issuer makes a self-signed certificate: its own name as issuer, its own key as signer.
// The public key must be set before the "hash" extension, which digests it, and signing comes last
// because the signature covers the other fields.
Cert MakeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long serial, bool authority) {
    Cert cert(X509_new());
    X509* c = cert.get();
    // The field counts from 0, so 2 means X.509 v3, the version that has extensions.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    // Valid from an hour ago, so a slightly late clock still accepts it, until a day from now.
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 24 * 3600);
    X509_set_pubkey(c, key);
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : c;
    if (authority) {
        AddExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(c, signer, NID_subject_alt_name, "DNS:localhost,DNS:*.localhost,DNS:us1.localhost,IP:127.0.0.1");
        AddExtension(c, signer, NID_ext_key_usage, "serverAuth");
    }
    AddExtension(c, signer, NID_subject_key_identifier, "hash");
    X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256());
    return cert;
}

// Waits in slices of 20 ms so that a raised stop flag is noticed soon: maxMs = 100 means at most
// five polls. A hang-up or socket error also ends the wait with true, so the caller still has to
// check its read or accept.
bool WaitReadable(int fd, const std::atomic<bool>& stop, int maxMs) {
    for (int waited = 0; waited < maxMs && !stop; waited += 20) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) return true;
    }
    return false;
}

}  // namespace

FakeHttpsServer::FakeHttpsServer(Handler handler) : _handler(std::move(handler)) {
    Key caKey(EVP_EC_gen("P-256")), serverKey(EVP_EC_gen("P-256"));
    if (!caKey || !serverKey) return;
    Cert ca = MakeCert(caKey.get(), "Dez test authority", nullptr, nullptr, 1, true);
    Cert server = MakeCert(serverKey.get(), "localhost", ca.get(), caKey.get(), 2, false);
    _folder = MakeTempFolder();
    _caFile = _folder + "/test_ca.pem";
    if (FILE* f = std::fopen(_caFile.c_str(), "w")) {
        PEM_write_X509(f, ca.get());
        std::fclose(f);
    }
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context) return;
    // Stored before the checks below, so the destructor frees the context when they fail.
    _context = context;
    if (SSL_CTX_use_certificate(context, server.get()) != 1 || SSL_CTX_use_PrivateKey(context, serverKey.get()) != 1)
        return;

    _listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(_listen, 8) != 0) return;
    // The port was left at 0 in the bind, which lets the system pick a free one; this reads back
    // its choice.
    socklen_t len = sizeof addr;
    ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    // Started last, because Serve uses the socket and the context from its first connection on.
    _thread = std::thread([this] { Serve(); });
}

FakeHttpsServer::~FakeHttpsServer() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
    if (_listen >= 0) ::close(_listen);
    if (_context) SSL_CTX_free(static_cast<SSL_CTX*>(_context));
    std::error_code ignored;
    if (!_folder.empty()) std::filesystem::remove_all(_folder, ignored);
}

// Returns a copy, since the server thread may append while the test looks at the list.
std::vector<FakeHttpsRequest> FakeHttpsServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

std::string FakeHttpsServer::Response(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Connections are handled on this same thread, so one that is held unanswered keeps later clients
// waiting in the listen queue.
void FakeHttpsServer::Serve() {
    while (!_stop) {
        if (!WaitReadable(_listen, _stop, 100)) continue;
        int fd = ::accept(_listen, nullptr, nullptr);
        if (fd < 0) continue;
        HandleConnection(fd);
        ::close(fd);
    }
}

void FakeHttpsServer::HandleConnection(int fd) {
    // A silent client makes a blocked read or write fail after 5 seconds, so the destructor's join
    // can finish.
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(_context));
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) != 1) {
        SSL_free(ssl);
        return;
    }
    std::string in;
    char buffer[4096];
    std::size_t headEnd = std::string::npos, bodyLength = 0;
    while (!_stop) {
        int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) break;
        in.append(buffer, static_cast<std::size_t>(n));
        // Searches all the bytes so far, because the blank line may be split between two reads.
        // Without a Content-Length in the head, the body length stays 0.
        if (headEnd == std::string::npos && (headEnd = in.find("\r\n\r\n")) != std::string::npos) {
            auto at = in.find("Content-Length: ");
            if (at != std::string::npos && at < headEnd) bodyLength = std::stoul(in.substr(at + 16));
        }
        // With the blank line found at 100 and a Content-Length of 20, the request is complete at
        // 100 + 4 + 20 = 124 bytes.
        if (headEnd != std::string::npos && in.size() >= headEnd + 4 + bodyLength) break;
    }
    if (headEnd != std::string::npos) {
        FakeHttpsRequest request;
        // Keeps the last header's line end, which HasHeader needs to match that header.
        request.head = in.substr(0, headEnd + 2);
        request.body = in.substr(headEnd + 4);
        std::size_t space = request.head.find(' ');
        request.method = request.head.substr(0, space);
        // In "POST /a HTTP/1.1" the spaces are at 4 and 7, so the path is the 7 - 4 - 1 = 2
        // characters from 5.
        request.path = request.head.substr(space + 1, request.head.find(' ', space + 1) - space - 1);
        {
            // Released before the handler runs, so a handler may call Requests without a deadlock.
            std::lock_guard lock(_mutex);
            _requests.push_back(request);
        }
        if (std::optional<std::string> response = _handler(request)) {
            SSL_write(ssl, response->data(), static_cast<int>(response->size()));
            SSL_shutdown(ssl);
        } else {
            // Unanswered: hold on until the client hangs up or the test ends.
            while (!_stop) {
                if (WaitReadable(fd, _stop, 100) && SSL_read(ssl, buffer, sizeof buffer) <= 0) break;
            }
        }
    }
    SSL_free(ssl);
}

}  // namespace testing_support

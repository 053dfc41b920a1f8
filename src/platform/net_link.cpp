#include "platform/net_link.h"
#include "platform/catalog.h"

#define ASIO_STANDALONE
#define ASIO_NO_DEPRECATED
#include <asio.hpp>
#include <asio/ssl.hpp>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <optional>

namespace {

// One io_context turns every connection and listener, polled (never run) from the frames that
// ask: the game's frame loop stays the only loop, and a connection costs one descriptor, not the
// five of a context of its own. It is never destroyed: a handler still queued when the program
// ends holds its connection, which must not outlive the context.
asio::io_context* linkIo(std::string& error) {
    static asio::io_context* io = nullptr;
    if (io) return io;
    try {
        auto made = std::make_unique<asio::io_context>(1);
        // The reactor is made with the first socket: out of descriptors, this is where it fails.
        asio::ip::tcp::socket probe(*made);
        io = made.release();
    } catch (const std::exception& e) {
        error = trFormat("通信の準備ができません（%s）", e.what());
    }
    return io;
}

void runReadyHandlers(asio::io_context& io) {
    io.restart();
    io.poll();
}

}  // namespace

// The connection itself, held by its handle and by every operation under way on it.
struct NetSocket {
    explicit NetSocket(asio::io_context& io) : socket(io) {}
    asio::ip::tcp::socket socket;
    // A link to a match server speaks TLS over the socket; the server's certificate is judged by
    // its fingerprint (netPeerFingerprint), not by an authority, as SSH judges a host key.
    std::unique_ptr<asio::ssl::stream<asio::ip::tcp::socket&>> tls;
    std::string fingerprint;
    std::optional<asio::ip::tcp::resolver> resolver;
    NetStatus status = NetStatus::Connecting;
    std::string outgoing;  // queued, not yet handed to a write
    std::string sending;   // the write in flight
    bool writing = false;
    bool reading = false;
    std::array<char, kNetReadPerPoll / 2> chunk{};
    std::string incoming;  // read, not yet handed to the caller
    std::string error;
    std::string peer;

    void fail(const asio::error_code& ec) {
        if (status == NetStatus::Closed) return;
        status = NetStatus::Closed;
        error = ec == asio::error::eof ? tr("相手が接続を閉じました") : trFormat("通信が切れました（%s）", ec.message().c_str());
        asio::error_code ignored;
        socket.close(ignored);
        if (resolver) resolver->cancel();
    }
    void opened() {
        asio::error_code ignored;
        socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        const auto at = socket.remote_endpoint(ignored);
        if (!ignored) peer = at.address().to_string();
        status = NetStatus::Open;
    }
};

namespace {

// The client side's TLS settings, made once: TLS 1.2 at least, no authority (the certificate's
// fingerprint is what the player's machine remembers).
asio::ssl::context* clientTls(std::string& error) {
    static asio::ssl::context* context = nullptr;
    if (context) return context;
    try {
        auto made = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
        made->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                          asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
        made->set_verify_mode(asio::ssl::verify_none);
        context = made.release();
    } catch (const std::exception& e) {
        error = trFormat("通信の準備ができません（%s）", e.what());
    }
    return context;
}

// SHA-256 of the certificate's DER bytes, as 64 lower-case hex digits; "" without one.
std::string certificateFingerprint(SSL* ssl) {
    X509* certificate = SSL_get1_peer_certificate(ssl);
    if (!certificate) return "";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    std::string text;
    if (X509_digest(certificate, EVP_sha256(), digest, &size) == 1) {
        static const char* hex = "0123456789abcdef";
        for (unsigned int i = 0; i < size; ++i) {
            text += hex[digest[i] >> 4];
            text += hex[digest[i] & 15];
        }
    }
    X509_free(certificate);
    return text;
}

}  // namespace

// What a NetLink shares: the last copy let go closes the connection, so a link dropped without
// netClose still ends at once for the other side (its operations let go of the socket after).
struct NetLinkState {
    explicit NetLinkState(std::shared_ptr<NetSocket> socket) : s(std::move(socket)) {}
    NetLinkState(const NetLinkState&) = delete;
    NetLinkState& operator=(const NetLinkState&) = delete;
    ~NetLinkState() {
        asio::error_code ignored;
        if (s->resolver) s->resolver->cancel();
        s->socket.close(ignored);
    }
    const std::shared_ptr<NetSocket> s;
};

struct NetListenerState {
    explicit NetListenerState(asio::io_context& io) : acceptor(io) {}
    asio::ip::tcp::acceptor acceptor;
    std::deque<NetLink> arrived;
    bool accepting = false;
};

namespace {

// Every handler of a connection holds it, so one closed while a read or write is under way is freed
// only after that operation has been answered (it owns the buffers). A listener let go is closed by
// its acceptor's destructor at once, so its pending accept only looks whether it is still there.
void startAccept(const std::shared_ptr<NetListenerState>& listener) {
    if (listener->accepting || !listener->acceptor.is_open()) return;
    listener->accepting = true;
    std::weak_ptr<NetListenerState> weak = listener;
    listener->acceptor.async_accept([weak](const asio::error_code& ec, asio::ip::tcp::socket socket) {
        const std::shared_ptr<NetListenerState> l = weak.lock();
        if (!l) return;
        l->accepting = false;
        // Out of descriptors (or any other failure of one accept): the connection stays in the
        // system's queue and the next netAccept tries again.
        if (ec) return;
        auto state = std::make_shared<NetSocket>(static_cast<asio::io_context&>(l->acceptor.get_executor().context()));
        state->socket = std::move(socket);
        state->opened();
        l->arrived.push_back(NetLink{std::make_shared<NetLinkState>(state)});
    });
}

void startRead(const std::shared_ptr<NetSocket>& s) {
    if (s->reading || s->status != NetStatus::Open || s->incoming.size() >= s->chunk.size()) return;
    s->reading = true;
    auto done = [s](const asio::error_code& ec, size_t n) {
        s->reading = false;
        if (ec) {
            s->fail(ec);
            return;
        }
        s->incoming.append(s->chunk.data(), n);
    };
    if (s->tls)
        s->tls->async_read_some(asio::buffer(s->chunk), done);
    else
        s->socket.async_read_some(asio::buffer(s->chunk), done);
}

void startWrite(const std::shared_ptr<NetSocket>& s) {
    if (s->writing || s->status != NetStatus::Open || s->outgoing.empty()) return;
    s->writing = true;
    s->sending.swap(s->outgoing);
    s->outgoing.clear();
    auto done = [s](const asio::error_code& ec, size_t) {
        s->writing = false;
        s->sending.clear();
        if (ec) s->fail(ec);
    };
    if (s->tls)
        asio::async_write(*s->tls, asio::buffer(s->sending), done);
    else
        asio::async_write(s->socket, asio::buffer(s->sending), done);
}

}  // namespace

bool netListen(NetListener& listener, const std::string& address, int port, std::string& error) {
    asio::io_context* io = linkIo(error);
    if (!io) return false;
    asio::error_code ec;
    const asio::ip::address ip = asio::ip::make_address(address, ec);
    if (ec || port < 0 || port > 65535) {
        error = tr("待ち受けるアドレスが正しくありません");
        return false;
    }
    auto state = std::make_shared<NetListenerState>(*io);
    const asio::ip::tcp::endpoint at(ip, static_cast<unsigned short>(port));
    state->acceptor.open(at.protocol(), ec);
    if (!ec) state->acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
    if (!ec) state->acceptor.bind(at, ec);
    if (!ec) state->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = trFormat("ポート %d で待ち受けられません（%s）", static_cast<int>(port), ec.message().c_str());
        return false;
    }
    listener.state = std::move(state);
    startAccept(listener.state);
    return true;
}

int netPort(const NetListener& listener) {
    if (!listener.state) return 0;
    asio::error_code ec;
    const auto at = listener.state->acceptor.local_endpoint(ec);
    return ec ? 0 : at.port();
}

bool netAccept(NetListener& listener, NetLink& link) {
    if (!listener.state) return false;
    const std::shared_ptr<NetListenerState>& l = listener.state;
    startAccept(l);
    runReadyHandlers(static_cast<asio::io_context&>(l->acceptor.get_executor().context()));
    startAccept(l);
    if (l->arrived.empty()) return false;
    link = l->arrived.front();
    l->arrived.pop_front();
    return true;
}

void netStopListening(NetListener& listener) {
    if (!listener.state) return;
    asio::error_code ignored;
    listener.state->acceptor.close(ignored);
    // Connections taken and not yet handed out close with the listener.
    for (NetLink& link : listener.state->arrived) netClose(link);
    listener.state->arrived.clear();
    runReadyHandlers(static_cast<asio::io_context&>(listener.state->acceptor.get_executor().context()));
    listener.state.reset();
}

namespace {

bool connectLink(NetLink& link, const std::string& host, int port, bool secure, std::string& error) {
    if (port <= 0 || port > 65535) {
        error = tr("ポート番号が正しくありません");
        return false;
    }
    asio::io_context* io = linkIo(error);
    if (!io) return false;
    auto s = std::make_shared<NetSocket>(*io);
    if (secure) {
        asio::ssl::context* tls = clientTls(error);
        if (!tls) return false;
        s->tls = std::make_unique<asio::ssl::stream<asio::ip::tcp::socket&>>(s->socket, *tls);
        // The server's name goes with the greeting, as every TLS client sends it.
        SSL_set_tlsext_host_name(s->tls->native_handle(), host.c_str());
    }
    s->resolver.emplace(*io);
    s->resolver->async_resolve(
        host, std::to_string(port), [s, host](const asio::error_code& ec, asio::ip::tcp::resolver::results_type found) {
            if (s->status == NetStatus::Closed) return;
            if (ec || found.empty()) {
                s->fail(ec ? ec : asio::error::host_not_found);
                s->error = trFormat("相手が見つかりません（%s）", host.c_str());
                return;
            }
            asio::async_connect(s->socket, found, [s](const asio::error_code& failed, const asio::ip::tcp::endpoint&) {
                if (s->status == NetStatus::Closed) return;
                if (failed) {
                    s->fail(failed);
                    s->error = trFormat("接続できませんでした（%s）", failed.message().c_str());
                    return;
                }
                if (!s->tls) {
                    s->opened();
                    return;
                }
                s->tls->async_handshake(asio::ssl::stream_base::client, [s](const asio::error_code& refused) {
                    if (s->status == NetStatus::Closed) return;
                    if (refused) {
                        s->fail(refused);
                        s->error = trFormat("暗号化した接続ができませんでした（%s）", refused.message().c_str());
                        return;
                    }
                    s->fingerprint = certificateFingerprint(s->tls->native_handle());
                    s->opened();
                });
            });
        });
    link.state = std::make_shared<NetLinkState>(s);
    return true;
}

}  // namespace

bool netConnect(NetLink& link, const std::string& host, int port, std::string& error) {
    return connectLink(link, host, port, false, error);
}

bool netConnectSecure(NetLink& link, const std::string& host, int port, std::string& error) {
    return connectLink(link, host, port, true, error);
}

std::string netPeerFingerprint(const NetLink& link) { return link.state ? link.state->s->fingerprint : std::string(); }

NetStatus netPoll(NetLink& link, std::string& received, std::string& error) {
    if (!link.state) {
        error = tr("接続していません");
        return NetStatus::Closed;
    }
    const std::shared_ptr<NetSocket>& s = link.state->s;
    asio::io_context& io = static_cast<asio::io_context&>(s->socket.get_executor().context());
    startWrite(s);
    startRead(s);
    runReadyHandlers(io);
    // A read or write that finished in this turn starts its next at once.
    startWrite(s);
    startRead(s);
    runReadyHandlers(io);
    const size_t handed = std::min(s->incoming.size(), kNetReadPerPoll);
    received.append(s->incoming, 0, handed);
    s->incoming.erase(0, handed);
    if (s->status == NetStatus::Closed) error = s->error;
    return s->status;
}

void netSend(NetLink& link, const std::string& bytes) {
    if (link.state && link.state->s->status != NetStatus::Closed) link.state->s->outgoing += bytes;
}

size_t netPending(const NetLink& link) {
    if (!link.state) return 0;
    return link.state->s->outgoing.size() + link.state->s->sending.size();
}

std::string netPeerAddress(const NetLink& link) { return link.state ? link.state->s->peer : std::string(); }

void netClose(NetLink& link) {
    if (!link.state) return;
    NetSocket& s = *link.state->s;
    asio::error_code ignored;
    if (s.resolver) s.resolver->cancel();
    s.socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    s.socket.close(ignored);
    s.status = NetStatus::Closed;
    s.outgoing.clear();
    s.incoming.clear();
    // The aborted operations are answered now, letting go of the connection.
    runReadyHandlers(static_cast<asio::io_context&>(s.socket.get_executor().context()));
    link.state.reset();
}

std::vector<std::string> netLocalAddresses() {
    std::vector<std::string> v4, v6;
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return {};
    for (const ifaddrs* a = all; a; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_UP) == 0 || (a->ifa_flags & IFF_LOOPBACK) != 0) continue;
        asio::error_code ec;
        if (a->ifa_addr->sa_family == AF_INET) {
            asio::ip::address_v4::bytes_type bytes;
            std::memcpy(bytes.data(), &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, bytes.size());
            const asio::ip::address_v4 address(bytes);
            // 169.254/16: a machine that found no network names itself so; nobody can reach it there.
            if ((address.to_uint() >> 16) != 0xa9fe) v4.push_back(address.to_string());
        } else if (a->ifa_addr->sa_family == AF_INET6) {
            asio::ip::address_v6::bytes_type bytes;
            std::memcpy(bytes.data(), &reinterpret_cast<const sockaddr_in6*>(a->ifa_addr)->sin6_addr, bytes.size());
            const asio::ip::address_v6 address(bytes);
            if (!address.is_link_local() && !address.is_loopback()) v6.push_back(address.to_string());
        }
    }
    freeifaddrs(all);
    for (std::vector<std::string>* list : {&v4, &v6}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    v4.insert(v4.end(), v6.begin(), v6.end());
    return v4;
}

#include "platform/net_link.h"
#include "platform/catalog.h"

#define ASIO_STANDALONE
#define ASIO_NO_DEPRECATED
#include <asio.hpp>

#include <array>
#include <deque>

// Each connection and each listener turns its own io_context, polled (never run) from the frame
// that asks: the game's frame loop stays the only loop.
struct NetLinkState {
    asio::io_context io;
    asio::ip::tcp::socket socket{io};
    NetStatus status = NetStatus::Connecting;
    std::string outgoing;  // queued, not yet handed to a write
    std::string sending;   // the write in flight
    bool writing = false;
    bool reading = false;
    std::array<char, 16384> chunk{};
    std::string incoming;
    std::string error;

    void fail(const asio::error_code& ec) {
        if (status == NetStatus::Closed) return;
        status = NetStatus::Closed;
        error = ec == asio::error::eof ? tr("相手が接続を閉じました") : trFormat("通信が切れました（%s）", ec.message().c_str());
        asio::error_code ignored;
        socket.close(ignored);
    }
};

struct NetListenerState {
    // First, so it is destroyed last: the pending accept holds a socket of its io_context, and
    // the listener's io_context destroys that accept only as it goes itself.
    std::shared_ptr<NetLinkState> waiting;  // the connection the pending accept fills
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor{io};
    std::deque<NetLink> arrived;
    bool accepting = false;

    ~NetListenerState() {
        asio::error_code ignored;
        acceptor.close(ignored);
        io.restart();
        io.poll();
    }
};

namespace {

void startAccept(NetListenerState& l) {
    if (l.accepting || !l.acceptor.is_open()) return;
    l.accepting = true;
    l.waiting = std::make_shared<NetLinkState>();
    l.acceptor.async_accept(l.waiting->io, [&l](const asio::error_code& ec, asio::ip::tcp::socket socket) {
        l.accepting = false;
        if (ec) return;
        asio::error_code ignored;
        socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        l.waiting->socket = std::move(socket);
        l.waiting->status = NetStatus::Open;
        l.arrived.push_back(NetLink{l.waiting});
        l.waiting.reset();
    });
}

void startRead(NetLinkState& s) {
    if (s.reading || s.status != NetStatus::Open) return;
    s.reading = true;
    s.socket.async_read_some(asio::buffer(s.chunk), [&s](const asio::error_code& ec, size_t n) {
        s.reading = false;
        if (ec) {
            s.fail(ec);
            return;
        }
        s.incoming.append(s.chunk.data(), n);
    });
}

void startWrite(NetLinkState& s) {
    if (s.writing || s.status != NetStatus::Open || s.outgoing.empty()) return;
    s.writing = true;
    s.sending.swap(s.outgoing);
    s.outgoing.clear();
    asio::async_write(s.socket, asio::buffer(s.sending), [&s](const asio::error_code& ec, size_t) {
        s.writing = false;
        s.sending.clear();
        if (ec) s.fail(ec);
    });
}

void turn(asio::io_context& io) {
    io.restart();
    io.poll();
}

}  // namespace

bool netListen(NetListener& listener, const std::string& address, int port, std::string& error) {
    auto state = std::make_shared<NetListenerState>();
    asio::error_code ec;
    const asio::ip::address ip = asio::ip::make_address(address, ec);
    if (ec || port < 0 || port > 65535) {
        error = tr("待ち受けるアドレスが正しくありません");
        return false;
    }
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
    startAccept(*listener.state);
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
    NetListenerState& l = *listener.state;
    startAccept(l);
    turn(l.io);
    startAccept(l);
    if (l.arrived.empty()) return false;
    link = l.arrived.front();
    l.arrived.pop_front();
    return true;
}

void netStopListening(NetListener& listener) {
    if (!listener.state) return;
    asio::error_code ignored;
    listener.state->acceptor.close(ignored);
    turn(listener.state->io);
    listener.state.reset();
}

bool netConnect(NetLink& link, const std::string& host, int port, std::string& error) {
    auto state = std::make_shared<NetLinkState>();
    if (port <= 0 || port > 65535) {
        error = tr("ポート番号が正しくありません");
        return false;
    }
    asio::ip::tcp::resolver resolver(state->io);
    asio::error_code ec;
    const auto found = resolver.resolve(host, std::to_string(port), ec);
    if (ec || found.empty()) {
        error = trFormat("相手が見つかりません（%s）", host.c_str());
        return false;
    }
    NetLinkState& s = *state;
    asio::async_connect(s.socket, found, [&s](const asio::error_code& failed, const asio::ip::tcp::endpoint&) {
        if (failed) {
            s.fail(failed);
            s.error = trFormat("接続できませんでした（%s）", failed.message().c_str());
            return;
        }
        asio::error_code ignored;
        s.socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        s.status = NetStatus::Open;
    });
    link.state = std::move(state);
    return true;
}

NetStatus netPoll(NetLink& link, std::string& received, std::string& error) {
    if (!link.state) {
        error = tr("接続していません");
        return NetStatus::Closed;
    }
    NetLinkState& s = *link.state;
    startWrite(s);
    startRead(s);
    turn(s.io);
    // A read or write that finished in this turn starts its next at once.
    startWrite(s);
    startRead(s);
    turn(s.io);
    received += s.incoming;
    s.incoming.clear();
    if (s.status == NetStatus::Closed) error = s.error;
    return s.status;
}

void netSend(NetLink& link, const std::string& bytes) {
    if (link.state && link.state->status != NetStatus::Closed) link.state->outgoing += bytes;
}

size_t netPending(const NetLink& link) {
    if (!link.state) return 0;
    return link.state->outgoing.size() + link.state->sending.size();
}

void netClose(NetLink& link) {
    if (!link.state) return;
    asio::error_code ignored;
    link.state->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    link.state->socket.close(ignored);
    link.state->status = NetStatus::Closed;
    turn(link.state->io);
    link.state.reset();
}

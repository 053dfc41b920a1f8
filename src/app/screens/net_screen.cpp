#include "app/screens/net_screen.h"
#include "platform/catalog.h"

#include <cstdio>
#include <cstdlib>

#include "app/screens/front_end.h"
#include "app/game.h"
#include "app/scene_loop.h"
#include "session/running_match.h"
#include "config/input.h"
#include "config/pointer.h"
#include "config/save_file.h"
#include "data/sounds.h"
#include "session/net_message.h"
#include "platform/kit.h"

namespace {

constexpr const char* kRows[] = {trLater("ホスト（新しい対戦）"), trLater("ホスト（セーブデータから）"), trLater("参加"),
                                 trLater("サーバー（ロビー）")};
constexpr int kRowCount = 4;
int rowY(int row) { return 60 + 24 * row; }

void saveTo(Game& game, const std::string& path) {
    writeSaveFile(game.players, game.map, game.terrainTypes, game.units, game.currentSide, game.tally, path);
}

// Asks the host at host:port to be let in with the screen's code; the screen then waits for the
// answer. A host that cannot be reached is told at once, and false comes back.
bool connectToHost(Game& game, const std::string& host, int port) {
    NetScreenState& s = game.netScreen;
    endNetwork(game);
    game.net = std::make_shared<NetMatch>();
    std::string error;
    if (!netJoinConnect(*game.net, game, host, port, s.code, game.players[1].type, error)) {
        endNetwork(game);
        sys::messageBox(error, tr("ネット対戦"), sys::kBoxOk);
        return false;
    }
    s.mode = NetScreenMode::Joining;
    return true;
}

// The joiner's way back after the connection dropped: the same address, code and player. When the
// host cannot be reached (told), the player starts again from the title.
Scene joinAgain(Game& game) {
    std::string host;
    int port = 0;
    if (splitHostPort(game.netScreen.address, host, port) && connectToHost(game, host, port)) return Scene::Network;
    endNetwork(game);
    return Scene::Title;
}

Scene join(Game& game, NetScreenState& s) {
    std::string address = s.address;
    // Each line input is named above it: the screen as it stands is what the input is drawn over.
    gfx::text(20, rowY(4), tr("ホストのアドレス（名前またはIP:ポート）"), white(), black());
    if (in::lineString(20, rowY(5), 64, address, true) != 1 || address.empty()) return Scene::Network;
    std::string host;
    int port = 0;
    if (!splitHostPort(address, host, port)) {
        sys::messageBox(tr("アドレスは「名前またはIP:ポート」で入力してください（例 192.168.1.2:47100）"), tr("ネット対戦"), sys::kBoxOk);
        return Scene::Network;
    }
    s.address = address;
    std::string typed;
    gfx::text(20, rowY(6), tr("参加コード（英数字8文字）"), white(), black());
    if (in::lineString(20, rowY(7), 16, typed, true) != 1) return Scene::Network;
    const std::string code = typedJoinCode(typed);
    if (!validJoinCode(code)) {
        sys::messageBox(tr("参加コードはホストの画面に出ている英数字です（例 ABCD-EFGH）"), tr("ネット対戦"), sys::kBoxOk);
        return Scene::Network;
    }
    s.code = code;
    game.players[1].type = Human;
    connectToHost(game, host, port);
    return Scene::Network;
}

}  // namespace

namespace {

// The host may choose where it listens, say a port its router forwards or one address of the
// machine: VORTMARK_LISTEN=ADDRESS:PORT. Anything else is told and the usual place kept.
void chooseListenPlace(NetScreenState& s) {
    const char* place = std::getenv("VORTMARK_LISTEN");
    if (place == nullptr || *place == '\0') return;
    std::string address;
    int port = 0;
    if (splitHostPort(place, address, port)) {
        s.listenAddress = address;
        s.listenPort = port;
    } else {
        std::fprintf(stderr, "vortmark: VORTMARK_LISTEN is not ADDRESS:PORT; listening on %s:%d\n",
                     s.listenAddress.c_str(), s.listenPort);
    }
}

}  // namespace

Scene startHosting(Game& game) {
    NetScreenState& s = game.netScreen;
    s.hosting = false;
    chooseListenPlace(s);
    game.net = std::make_shared<NetMatch>();
    s.code = drawJoinCode();
    std::string error;
    if (!netHostListen(*game.net, s.listenAddress, s.listenPort, s.code, error)) {
        endNetwork(game);
        sys::messageBox(error, tr("ネット対戦"), sys::kBoxOk);
        return Scene::Title;
    }
    s.mode = NetScreenMode::HostWaiting;
    s.addresses = s.localAddresses();
    return Scene::Network;
}

Scene runNetScreen(Game& game) {
    NetScreenState& s = game.netScreen;
    if (!s.prepared) {
        resetAnyDevice(s.input);
        s.prepared = true;
    }
    sampleAnyDevice(s.input);
    drawScreenBackdrop(s.backdrop);
    gfx::text(0, 0, tr("ネット対戦"), white(), black());
    Scene next = Scene::Network;
    const in::Mouse mouse = in::mouse();
    const bool cancel = anyPressed(s.input, game.bindings, Cancel) || rightClicked(mouse);
    switch (s.mode) {
        case NetScreenMode::Choose: {
            // Moving onto a line highlights it; a click goes on with it.
            const MenuPointing pointing = pointAtMenu(mouse, {20, rowY(0), 300, 24, kRowCount}, s.selected);
            for (int i = 0; i < kRowCount; ++i) {
                const gfx::TextBox box(20, rowY(i), 300, rowY(i) + 16);
                gfx::text(20, rowY(i), tr(kRows[i]), white(), black());
            }
            drawHighlight(20, rowY(s.selected), 300, rowY(s.selected) + 16);
            gfx::text(0, 460, tr("↑↓: 選ぶ　決定: 進む　キャンセル: タイトルに戻る"), white(), black());
            if (cancel) {
                playSound(Sound::Cancel);
                next = Scene::Title;
            } else if (pointing.stepped) {
                playSound(Sound::MenuStep);
            } else if (anyPressed(s.input, game.bindings, Up) || anyPressed(s.input, game.bindings, Down)) {
                s.selected = (s.selected + (anyPressed(s.input, game.bindings, Up) ? kRowCount - 1 : 1)) % kRowCount;
                playSound(Sound::MenuStep);
            } else if (anyPressed(s.input, game.bindings, Decide) || pointing.decide) {
                playSound(Sound::Decide);
                if (s.selected == 0) {
                    s.hosting = true;
                    next = Scene::MapSelect;
                } else if (s.selected == 1) {
                    // Loaded as セーブデータのロード loads, the autosave offered beside the save: a
                    // host whose machine stopped goes on from the start of its last turn.
                    s.hosting = true;
                    next = Scene::LoadSave;
                } else if (s.selected == 2) {
                    next = join(game, s);
                } else {
                    next = enterLobby(game);
                }
            }
            break;
        }
        case NetScreenMode::HostWaiting: {
            gfx::text(20, rowY(0), tr("参加を待っています…"), white(), black());
            gfx::text(20, rowY(1), tr("ポート ") + std::to_string(netPort(game.net->listener)), white(), black());
            gfx::text(20, rowY(2), tr("参加コード ") + groupedJoinCode(s.code), white(), black());
            // As many as the line holds, IPv4 first: a long list of IPv6 ones would only hide the one
            // that matters.
            std::string addresses;
            for (const std::string& a : s.addresses)
                if (addresses.size() + a.size() + 2 <= 56) addresses += (addresses.empty() ? "" : "  ") + a;
            gfx::text(20, rowY(3),
                      addresses.empty() ? tr("この機械のアドレスが見つかりません（ネットワークにつながっていますか）")
                                        : tr("この機械のアドレス ") + addresses,
                      white(), black());
            gfx::text(20, rowY(4), tr("相手にこの機械のアドレス、ポートとコードを伝えてください"), white(), black());
            gfx::text(0, 460, tr("キャンセル: やめる"), white(), black());
            int joinerType = Human;
            if (cancel) {
                playSound(Sound::Cancel);
                endNetwork(game);
                next = Scene::Title;
            } else if (netTakeJoiner(game, *game.net, &joinerType)) {
                netHostBegin(game, *game.net, joinerType);
                game.banner.pending = true;
                next = Scene::Match;
            }
            break;
        }
        case NetScreenMode::Joining: {
            gfx::text(20, rowY(0), tr("接続しています… ") + s.address, white(), black());
            gfx::text(0, 460, tr("キャンセル: やめる"), white(), black());
            std::string error;
            const NetJoin joined = cancel ? NetJoin::Refused : netJoinPoll(game, *game.net, error);
            if (joined == NetJoin::Joined) {
                // The person at this keyboard plays side 1.
                game.players[1].input = &game.inputs[0];
                game.banner.pending = true;
                next = Scene::Match;
            } else if (joined == NetJoin::Refused) {
                endNetwork(game);
                if (!cancel) sys::messageBox(error, tr("ネット対戦"), sys::kBoxOk);
                next = Scene::Title;
            }
            break;
        }
    }
    endAnyDeviceFrame(s.input);
    if (next != Scene::Network) {
        s.prepared = false;
        s.mode = NetScreenMode::Choose;
        s.selected = 0;
    }
    return next;
}

Scene keepNetworkMatch(Game& game) {
    if (!game.net) return Scene::Match;
    // The questions come before the frame draws the match: they are asked over the match as it stood.
    NetMatch& net = *game.net;
    keepServerMatchFacts(game);
    if (net.order.viaServer && net.localSide < 0) return keepWatching(game);
    std::string error;
    if (!netBetweenFrames(game, net, error)) {
        if (net.stop == NetStop::TimeOut) {
            // Over by the clock: the server keeps the match and its result.
            showMatchStill(game);
            sys::messageBox(error, tr("ネット対戦"), sys::kBoxOk);
            endNetwork(game);
            return Scene::Title;
        }
        // The position is kept beside the replay, to find out why.
        saveTo(game, networkStopPath());
        showMatchStill(game);
        sys::messageBox(error + tr("\n（局面を ") + networkStopPath() + tr(" に保存しました）"), tr("ネット対戦"),
                        sys::kBoxOk);
        endNetwork(game);
        return Scene::Title;
    }
    if (!netWaitingForPeer(game, net)) {
        net.askedAboutDrop = false;
        return Scene::Match;
    }
    if (net.askedAboutDrop) return Scene::Match;
    net.askedAboutDrop = true;
    if (net.order.viaServer) return serverMatchDropped(game);
    showMatchStill(game);
    if (net.localSide == 1) {
        // The host may still be there waiting (a lost connection, not a stopped machine): joining
        // again with the same address and code catches up where the match stands.
        const int answer = sys::messageBox(
            tr("ホストとの接続が切れました。もう一度つなぎますか？\n（いいえ: セーブしてタイトルに戻る）"), tr("ネット対戦"),
            sys::kBoxYesNoDefaultNo);
        if (answer == sys::kIdYes) return joinAgain(game);
        saveTo(game, savePath());
        endNetwork(game);
        return Scene::Title;
    }
    const int answer = sys::messageBox(
        tr("相手との接続が切れました。相手が同じコードで参加し直すのを待ちますか？\n（いいえ: セーブしてタイトルに戻る）"),
        tr("ネット対戦"), sys::kBoxYesNoDefaultNo);
    if (answer == sys::kIdYes) return Scene::Match;
    saveTo(game, savePath());
    endNetwork(game);
    return Scene::Title;
}

void endNetworkMatch(Game& game) { endNetwork(game); }

void keepNetworkAliveEveryFrame(Game& game) {
    sys::setFrameWork([&game] {
        if (game.net) netService(game, *game.net);
    });
}

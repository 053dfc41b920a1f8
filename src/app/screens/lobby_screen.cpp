/*
 * Runs the game server's lobby and follows the server's matches once they are on screen.
 * enterLobby asks once for the address and name, then each runLobbyScreen frame polls the
 * connection, takes the answers to the list, mine and ladder questions into LobbyState, and
 * dispatches on its mode: connecting, the three pages of lists, the terms of a match to open, or
 * opening, joining and waiting. A Joined step starts the match scene through beginServerMatch or
 * watchServerMatch. During a match keepServerMatchFacts, serverMatchLine, keepWatching and
 * serverMatchDropped keep and use the opponent, rating and time left held in game.lobby.facts. All
 * lobby state lives in game.lobby, and prepared is cleared whenever the scene is left so the input
 * device is reset on the next entry.
 */
#include "app/screens/lobby_screen.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/game.h"
#include "app/scene_loop.h"
#include "app/screens/front_end.h"
#include "app/screens/map_select.h"
#include "app/screens/net_screen.h"
#include "app/screens/settings_screen.h"
#include "config/input.h"
#include "config/pointer.h"
#include "config/settings.h"
#include "data/map_file.h"
#include "data/sounds.h"
#include "platform/catalog.h"
#include "platform/kit.h"
#include "session/identity.h"
#include "session/known_servers.h"
#include "session/net_message.h"
#include "session/replay_position.h"
#include "session/replay_recorder.h"
#include "data/match_setup.h"
#include "session/running_match.h"
#include "session/server_protocol.h"

namespace {

using Clock = std::chrono::steady_clock;

// The lists are asked again this often while the lobby is open.
constexpr double kAskAgainSeconds = 10;
// Row 0 is at y 48 and the last of the 18 rows at 48 + 17 × 20 = 388.
constexpr int kListTop = 48;
constexpr int kRowPitch = 20;
constexpr int kListRows = 18;
constexpr int kListRight = 380;
// The public page's first rows are what the player can do there; the matches follow.
constexpr const char* kPublicActions[] = {trLater("対戦を開く"), trLater("参加コードで参加"), trLater("参加コードで観戦")};
// Must match the length of kPublicActions: public rows below it are actions, row 3 is the first
// open match.
constexpr int kPublicActionCount = 3;
// Indexed by the value of LobbyPage.
constexpr const char* kPageTitles[] = {trLater("公開の対戦"), trLater("自分の対戦"), trLater("ランキング")};
constexpr int kPageCount = 3;
// Tab p spans kPageX[p]-4 to kPageX[p]+144 and y 20 to 40; the same box is the click target in
// runLists and the frame in drawPages.
constexpr int kPageX[] = {20, 180, 340};
constexpr int kPageWidth = 144;
// Three terms, then the row that goes on to choosing the map.
constexpr int kTermsRows = 4;

int rowY(int row) { return kListTop + kRowPitch * row; }
gfx::Color dim() { return gfx::color(150, 150, 150); }
gfx::Color gold() { return gfx::color(255, 220, 120); }

// The steady clock, so a change of the machine's wall clock neither hastens nor delays the next
// asking.
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::string serverTitle() { return tr("サーバー"); }

void tell(const std::string& text) { sys::messageBox(text, serverTitle(), sys::kBoxOk); }

// The public page always has its three action rows, so it counts at least 3 even with no open
// match.
int rowCount(const LobbyState& s) {
    switch (s.page) {
        case LobbyPage::Public: return kPublicActionCount + static_cast<int>(s.open.size());
        case LobbyPage::Mine: return static_cast<int>(s.mine.size());
        case LobbyPage::Ladder: return static_cast<int>(s.ladder.size());
    }
    // Reached by none of the three pages; it keeps every path returning.
    return 0;
}

// 0 days is a live match; any other count is days per move.
std::string timeToMoveText(int days) {
    return days == 0 ? tr("ライブ") : trFormat("1手%d日", days);
}

// Negative means unknown and gives an empty text. 90061 seconds gives 1 day 1 hour; 3725 gives 1
// hour 02 minutes.
std::string timeLeftText(long seconds) {
    if (seconds < 0) return "";
    if (seconds >= 86400) return trFormat("残り%ld日%ld時間", seconds / 86400, seconds % 86400 / 3600);
    return trFormat("残り%ld時間%02ld分", seconds / 3600, seconds % 3600 / 60);
}

// Waiting and finished matches end the line early; a winner below 0 shows 終了 with no side named.
std::string mineText(const MyMatch& m) {
    std::string line = m.opponent.empty() ? tr("（相手を待っています）") : trFormat("相手 %s", m.opponent.c_str());
    line += "  " + trFormat("%d日目", m.day) + "  ";
    if (m.state == MyMatchState::Waiting) return line + tr("未開始");
    if (m.state == MyMatchState::Over)
        return line + (m.winner < 0 ? tr("終了") : m.winner == m.mySide ? tr("勝ち") : tr("負け"));
    line += myMove(m) ? tr("あなたの番") : tr("相手の番");
    if (m.secondsLeft >= 0) line += "  " + timeLeftText(m.secondsLeft);
    return line;
}

// The preview of a listed match's map, when this machine has a map of that name: the name comes
// from the server and is only ever looked up among the map files, never used as a path.
void choosePreview(LobbyState& s, const Game& game, const std::string& mapName) {
    // An unchanged name returns at once, so the map file is not read every frame; a name with no
    // file leaves the preview empty and is not searched again until another name is asked for.
    if (mapName == s.previewName) return;
    s.previewName = mapName;
    s.preview.clear();
    for (const std::string& name : mapNames()) {
        if (name != mapName) continue;
        s.preview = readMapFile(mapName, game.terrainTypes, false);
        return;
    }
}

// The preview in the top right corner, when it fits beside the list's lines (which end at left).
void drawPreviewAt(const Grid& grid, const TerrainTable& terrainTypes, int top, int left) {
    const int height = static_cast<int>(grid.size());
    // Each cell is 4 pixels. The grid must end by y 430 and, right-aligned to x 639, start at
    // least 8 pixels past left: a 50 × 30 map at top 48 ends at 168 and starts at 440, so it fits
    // while left is at most 432.
    if (height == 0 || top + 4 * height > 430 || 640 - 4 * static_cast<int>(grid[0].size()) < left + 8) return;
    for (int r = 0; r < height; ++r) {
        const auto& row = grid[static_cast<size_t>(r)];
        const int w = static_cast<int>(row.size());
        for (int c = 0; c < w; ++c) {
            const int t = row[static_cast<size_t>(c)];
            // Terrain numbers outside the table are skipped instead of indexed.
            if (t < 0 || t >= static_cast<int>(terrainTypes.size())) continue;
            gfx::image(639 - 4 * (w - c), top + 4 * r, terrainTypes[static_cast<size_t>(t)].miniImage, true);
        }
    }
}

// Does nothing without a connection; otherwise sends the three questions and restarts the interval
// counted by lastAsked.
void ask(Game& game, LobbyState& s) {
    if (!game.net) return;
    serverVisitAsk(*game.net, s.visit, "list");
    serverVisitAsk(*game.net, s.visit, "mine");
    serverVisitAsk(*game.net, s.visit, "ladder");
    s.lastAsked = Clock::now();
}

// Each answer goes to the list its question names. damaged, once set by a failed parse, stays set
// until enterLobby clears it. The selection is clamped because the list may have shrunk: 5 rows
// with 7 selected gives 4, and no rows gives 0.
void takeAnswer(Game& game, LobbyState& s) {
    bool clean = true;
    if (s.visit.question == "list") clean = parseLobbyList(s.visit.answer, s.open);
    if (s.visit.question == "mine") {
        clean = parseMyMatches(s.visit.answer, s.mine);
        game.title.serverMovesWaiting = matchesWaitingForMyMove(s.mine);
    }
    if (s.visit.question == "ladder") clean = parseLadder(s.visit.answer, s.ladder);
    s.damaged = s.damaged || !clean;
    s.selected = std::clamp(s.selected, 0, std::max(0, rowCount(s) - 1));
}

// A fresh connection of the lobby, the account read from the settings.
bool connectLobby(Game& game, LobbyState& s, ServerVisit::Want want, int localSide) {
    ServerAccount account;
    std::string error;
    endNetwork(game);
    // make is true here, so the machine's key pair may be created on this call.
    if (!serverAccountOf(game.settings, account, true, error)) {
        s.status = error;
        return false;
    }
    ServerVisit visit = visitAs(account, want);
    visit.terms = s.visit.terms;
    visit.openHeader = s.visit.openHeader;
    visit.code = s.visit.code;
    visit.playerType = s.visit.playerType;
    s.visit = visit;
    game.net = std::make_shared<NetMatch>();
    if (!serverVisitStart(*game.net, s.visit, localSide, error)) {
        endNetwork(game);
        s.status = error;
        return false;
    }
    return true;
}

// The questions' answers are read by keepServerMatchFacts in this order: the player's matches
// first, then the opponent's standing when the name is valid. make is false, so no key pair is
// made here.
void startFacts(Game& game, int days) {
    ServerMatchFacts& f = game.lobby.facts;
    const NetMatch& net = *game.net;
    forgetFacts(f);
    f.onServer = true;
    f.days = days;
    if (net.remoteSide >= 0) f.opponent = game.players[static_cast<size_t>(net.remoteSide)].name;
    ServerAccount account;
    std::string error;
    if (serverAccountOf(game.settings, account, false, error)) {
        std::vector<std::string> questions = {"mine"};
        if (validPlayerName(f.opponent)) questions.push_back("player " + f.opponent);
        f.asking = serverQuestionsStart(f.questions, account, questions);
    }
}

// The server seated this machine in its match: it is shown from here, caught up on its record.
Scene beginServerMatch(Game& game, LobbyState& s) {
    NetMatch& net = *game.net;
    // The local side is played with the first input.
    if (net.localSide >= 0) game.players[static_cast<size_t>(net.localSide)].input = &game.inputs[0];
    game.banner.pending = true;
    // The terms give the days unless a listing of the same code does; the open list is checked
    // last, so its value wins when both list the code.
    int days = s.visit.terms.days;
    for (const MyMatch& m : s.mine)
        if (m.code == s.visit.code) days = m.days;
    for (const LobbyMatch& m : s.open)
        if (m.code == s.visit.code) days = m.days;
    startFacts(game, days);
    s.prepared = false;
    return Scene::Match;
}

Scene backToNetworkMenu(Game& game, LobbyState& s) {
    playSound(Sound::Cancel);
    endNetwork(game);
    s.prepared = false;
    return Scene::Network;
}

// A code typed by the player (with or without its dash); empty when cancelled or not a code.
std::string askCode(const char* prompt) {
    gfx::text(20, rowY(kListRows - 3), tr(prompt), white(), black());
    std::string typed;
    // Any result of lineString but 1 counts as cancelled.
    if (in::lineString(20, rowY(kListRows - 2), 40, typed, true) != 1) return "";
    std::string code;
    for (char c : typed)
        if (c != '-' && c != ' ') code += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    bool fine = code.size() >= kInviteCodeLength && code.size() <= 32;
    for (char c : code) fine = fine && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    if (!fine) tell(tr("参加コードは8文字以上の英数字です（例 ABCD-EFGH）"));
    return fine ? code : "";
}

// The mode becomes Joining only when serverVisitChoose accepts; otherwise it stays as it was.
void choose(Game& game, LobbyState& s, ServerVisit::Want want, const std::string& code, int localSide) {
    s.visit.want = want;
    s.visit.code = code;
    s.visit.playerType = Human;
    if (serverVisitChoose(*game.net, s.visit, localSide)) s.mode = LobbyMode::Joining;
}

// On the public page row 0 opens the terms, row 1 joins by code as side 1 and row 2 watches by
// code with side -1; later rows join an open match as side 1 unless this player opened it. A match
// on the Mine page is joined at its own side.
void decideRow(Game& game, LobbyState& s) {
    const int row = s.selected;
    if (s.page == LobbyPage::Public) {
        if (row == 0) {
            s.mode = LobbyMode::Terms;
            s.termsRow = 0;
            return;
        }
        if (row == 1 || row == 2) {
            const std::string code = askCode(row == 1 ? trLater("参加コード（相手から聞いた英数字）") : trLater("観戦する対戦の参加コード"));
            if (!code.empty()) choose(game, s, row == 1 ? ServerVisit::Want::Join : ServerVisit::Want::Watch, code, row == 1 ? 1 : -1);
            return;
        }
        // row is at least 3 here, so the subtraction cannot go negative before the cast.
        const size_t index = static_cast<size_t>(row - kPublicActionCount);
        if (index < s.open.size()) {
            if (s.open[index].opener == s.visit.name) {
                tell(tr("自分の開いた対戦です。相手が参加するのを「自分の対戦」から待てます"));
                return;
            }
            choose(game, s, ServerVisit::Want::Join, s.open[index].code, 1);
        }
        return;
    }
    if (s.page == LobbyPage::Mine && static_cast<size_t>(row) < s.mine.size()) {
        const MyMatch& m = s.mine[static_cast<size_t>(row)];
        choose(game, s, ServerVisit::Want::Join, m.code, m.mySide);
        // A match nobody joined yet: its opener waits with its code again, as when it opened it.
        if (m.state == MyMatchState::Waiting && s.mode == LobbyMode::Joining) {
            // listed is worked out from whether the public list holds the code, so the waiting
            // screen says truly whether the match is listed.
            s.visit.terms.listed = false;
            for (const LobbyMatch& listed : s.open) s.visit.terms.listed = s.visit.terms.listed || listed.code == m.code;
            s.mode = LobbyMode::Waiting;
        }
    }
}

void drawHeader(const Game& game, const LobbyState& s) {
    std::string head = serverTitle() + " " + game.settings.server + "  " + s.visit.name;
    // The rating is known only once connected, so it is left out while connecting.
    if (s.mode != LobbyMode::Connecting) head += "  " + trFormat("レート %d（%d戦）", s.visit.rating, s.visit.games);
    gfx::text(0, 0, head, white(), black());
}

void drawPages(const LobbyState& s) {
    for (int p = 0; p < kPageCount; ++p) {
        const bool current = static_cast<int>(s.page) == p;
        if (current) gfx::rect(kPageX[p] - 4, 20, kPageX[p] + kPageWidth, 40, gfx::color(255, 255, 255), false);
        std::string title = tr(kPageTitles[p]);
        // The Mine tab carries the count of matches waiting for this player's move.
        if (p == static_cast<int>(LobbyPage::Mine) && matchesWaitingForMyMove(s.mine) > 0)
            title += trFormat("（%d）", matchesWaitingForMyMove(s.mine));
        gfx::text(kPageX[p], 22, title, current ? white() : dim(), black());
    }
}

// colour is an output; row must be below rowCount for the current page.
std::string rowText(const LobbyState& s, int row, gfx::Color& colour) {
    colour = white();
    if (s.page == LobbyPage::Public) {
        if (row < kPublicActionCount) return tr(kPublicActions[row]);
        const LobbyMatch& m = s.open[static_cast<size_t>(row - kPublicActionCount)];
        return m.map + "  " + m.opener + trFormat("（%d）", m.rating) + "  " + timeToMoveText(m.days) + "  " +
               (m.rated ? tr("レート戦") : tr("練習"));
    }
    if (s.page == LobbyPage::Mine) {
        const MyMatch& m = s.mine[static_cast<size_t>(row)];
        if (myMove(m)) colour = gold();
        else if (m.state == MyMatchState::Over) colour = dim();
        return mineText(m);
    }
    const LadderRow& r = s.ladder[static_cast<size_t>(row)];
    if (r.name == s.visit.name) colour = gold();
    // Columns by the width drawn: a Japanese letter is two of the font's cells.
    char rank[8];
    std::snprintf(rank, sizeof rank, "%3d  ", r.rank);
    char rating[16];
    std::snprintf(rating, sizeof rating, "%5d  ", r.rating);
    // Names are padded to 25 font cells with at least one space: a 5-letter ASCII name gets 20
    // spaces, a name of 13 Japanese letters (26 cells) gets 1.
    const int pad = std::max(1, 25 - sys::cp932Length(r.name));
    return rank + r.name + std::string(static_cast<size_t>(pad), ' ') + rating + trFormat("%d戦", r.games);
}

// firstShown is clamped so a list longer than 18 rows never shows blank rows at its end: with 25
// rows it goes no further than 7.
void keepHighlightShown(LobbyState& s) {
    const int count = rowCount(s);
    if (s.selected < s.firstShown) s.firstShown = s.selected;
    if (s.selected >= s.firstShown + kListRows) s.firstShown = s.selected - kListRows + 1;
    s.firstShown = std::clamp(s.firstShown, 0, std::max(0, count - kListRows));
}

// The page changes first, by a click on a tab or Left and Right with wrap, and a change puts the
// selection and window back to the top.
Scene runLists(Game& game, LobbyState& s, const in::Mouse& mouse, bool cancel) {
    const int now = sys::ticks();
    const BindingTable& b = game.bindings;
    int page = static_cast<int>(s.page);
    for (int p = 0; p < kPageCount; ++p)
        if (leftClickedIn(mouse, kPageX[p] - 4, 20, kPageX[p] + kPageWidth, 40)) page = p;
    if (anyPressed(s.input, b, Left)) page = (page + kPageCount - 1) % kPageCount;
    if (anyPressed(s.input, b, Right)) page = (page + 1) % kPageCount;
    if (page != static_cast<int>(s.page)) {
        playSound(Sound::MenuStep);
        s.page = static_cast<LobbyPage>(page);
        s.selected = s.firstShown = 0;
    }
    const int count = rowCount(s);
    keepHighlightShown(s);
    const int shown = std::min(kListRows, count - s.firstShown);
    int highlighted = s.selected - s.firstShown;
    const MenuPointing pointing = pointAtMenu(mouse, {20, kListTop, 620, kRowPitch, shown}, highlighted);
    s.selected = s.firstShown + highlighted;
    // The wheel moves the window, not the selection; keepHighlightShown below pulls the window
    // back wherever that would hide the highlight.
    s.firstShown = std::clamp(s.firstShown + wheelRows(mouse, 3), 0, std::max(0, count - kListRows));
    // frontEndStep repeats a held key by time since lastStep; with no rows the selection stays but
    // the step still sounds.
    if (frontEndStep(game.inputs[0], Up, now, s.lastStep) || anyPressed(s.input, b, Up)) {
        if (count > 0) s.selected = (s.selected + count - 1) % count;
        s.lastStep = now;
        playSound(Sound::MenuStep);
    } else if (frontEndStep(game.inputs[0], Down, now, s.lastStep) || anyPressed(s.input, b, Down)) {
        if (count > 0) s.selected = (s.selected + 1) % count;
        s.lastStep = now;
        playSound(Sound::MenuStep);
    } else if (pointing.stepped) {
        playSound(Sound::MenuStep);
    }
    keepHighlightShown(s);

    drawPages(s);
    // The highlight is as wide as the widest line shown (English lines run longer).
    int right = kListRight;
    for (int i = 0; i < std::min(kListRows, count - s.firstShown); ++i) {
        gfx::Color colour;
        const std::string text = rowText(s, s.firstShown + i, colour);
        const gfx::TextBox box(20, rowY(i), 620, rowY(i) + 16);
        gfx::text(20, rowY(i), text, colour, black());
        right = std::max(right, std::min(620, 20 + 8 * sys::cp932Length(text) + 4));
    }
    if (count > 0) drawHighlight(20, rowY(s.selected - s.firstShown), right, rowY(s.selected - s.firstShown) + 16);
    if (count == 0)
        gfx::text(20, rowY(0), s.page == LobbyPage::Mine ? tr("まだ対戦がありません") : tr("まだ誰もいません"), dim(), black());
    // A preview only for a match row of the public page, drawn right of the widest line.
    if (s.page == LobbyPage::Public && s.selected >= kPublicActionCount &&
        static_cast<size_t>(s.selected - kPublicActionCount) < s.open.size()) {
        choosePreview(s, game, s.open[static_cast<size_t>(s.selected - kPublicActionCount)].map);
        drawPreviewAt(s.preview, game.terrainTypes, kListTop, right);
    }
    if (s.page == LobbyPage::Public && s.open.empty())
        gfx::text(20, rowY(kPublicActionCount), tr("参加を待っている公開の対戦はありません"), dim(), black());
    if (s.damaged) gfx::text(0, 420, tr("サーバーの答えに読めない行がありました"), dim(), black());
    gfx::text(0, 440, s.status, gold(), black());
    gfx::text(0, 460, tr("←→: ページ　↑↓: 選ぶ　決定: 進む　キャンセル: 戻る"), white(), black());

    // Cancel is taken after the page is drawn, so this frame is drawn before leaving.
    if (cancel) return backToNetworkMenu(game, s);
    if (anyPressed(s.input, b, Decide) || pointing.decide) {
        playSound(Sound::Decide);
        decideRow(game, s);
    }
    // Asked again only on the lists, after 10 seconds, and only when no question is still waiting
    // for its answer.
    if (s.mode == LobbyMode::Lists && secondsSince(s.lastAsked) > kAskAgainSeconds && s.visit.asked.empty()) ask(game, s);
    return Scene::Lobby;
}

std::string termsText(const LobbyState& s, int row) {
    switch (row) {
        case 0: return s.terms.listed ? tr("公開: 誰でも参加できる") : tr("非公開: 参加コードを知っている人だけ");
        case 1: return s.terms.days == 0 ? tr("持ち時間: ライブ（続けて対戦する）")
                                         : trFormat("持ち時間: 1手%d日（通信対戦）", s.terms.days);
        case 2: return s.terms.rated ? tr("レート戦: する") : tr("レート戦: しない（練習）");
        default: return tr("マップを選ぶ");
    }
}

void changeTerm(LobbyState& s, int step) {
    switch (s.termsRow) {
        case 0: s.terms.listed = !s.terms.listed; break;
        // days cycles through 0 to kLongestTimeToMove both ways; adding kLongestTimeToMove+1 keeps
        // the sum non-negative, so a step of -1 from 0 gives kLongestTimeToMove.
        case 1: s.terms.days = (s.terms.days + step + kLongestTimeToMove + 1) % (kLongestTimeToMove + 1); break;
        case 2: s.terms.rated = !s.terms.rated; break;
        default: break;
    }
}

Scene runTerms(Game& game, LobbyState& s, const in::Mouse& mouse, bool cancel) {
    const BindingTable& b = game.bindings;
    gfx::text(20, 22, tr("対戦を開く"), white(), black());
    const MenuPointing pointing = pointAtMenu(mouse, {20, kListTop, 460, kRowPitch, kTermsRows}, s.termsRow);
    for (int i = 0; i < kTermsRows; ++i) gfx::text(20, rowY(i), termsText(s, i), white(), black());
    drawHighlight(20, rowY(s.termsRow), 460, rowY(s.termsRow) + 16);
    gfx::text(0, 460, tr("↑↓: 選ぶ　←→・決定: 変える　キャンセル: ロビーに戻る"), white(), black());
    if (cancel) {
        playSound(Sound::Cancel);
        s.mode = LobbyMode::Lists;
    } else if (pointing.stepped) {
        playSound(Sound::MenuStep);
    } else if (anyPressed(s.input, b, Up) || anyPressed(s.input, b, Down)) {
        s.termsRow = (s.termsRow + (anyPressed(s.input, b, Up) ? kTermsRows - 1 : 1)) % kTermsRows;
        playSound(Sound::MenuStep);
    } else if (anyPressed(s.input, b, Left) || anyPressed(s.input, b, Right)) {
        changeTerm(s, anyPressed(s.input, b, Left) ? -1 : 1);
        playSound(Sound::MenuStep);
    } else if (anyPressed(s.input, b, Decide) || pointing.decide) {
        playSound(Sound::Decide);
        // Decide on a term row changes it one step, as Right does.
        if (s.termsRow < kTermsRows - 1) {
            changeTerm(s, 1);
        } else {
            // The map list and the setup as for a hosted match, then startServerOpen.
            endNetwork(game);
            // The match is reset and hosting set before the map choice; opening stays true until
            // startServerOpen clears it.
            resetMatch(game);
            s.opening = true;
            game.netScreen.hosting = true;
            s.prepared = false;
            return Scene::MapSelect;
        }
    }
    return Scene::Lobby;
}

}  // namespace

// Rebuilds the match from the record's start position and feeds both sides from the record's items
// from the first. Gives Scene::Lobby and ends the connection when the position cannot be placed.
Scene watchServerMatch(Game& game) {
    NetMatch& net = *game.net;
    const Replay& r = net.record;
    // Both sides come from the wire: the match waits for the server's next command as a joiner
    // waits for its opponent's. The server referees them; the rules here play them again.
    newMatch(game.units, game.map, game.players, game.images, game.inputs);
    if (!placeReplayPosition(game, r.start, r.seats)) {
        tell(tr("サーバーから届いた対戦が読めません"));
        endNetwork(game);
        return Scene::Lobby;
    }
    net.underway = false;  // read here, not by the player's link service
    // The feed points into net.record.items, so the record must live as long as the feed is used.
    net.feed.items = &net.record.items;
    net.feed.next = 0;
    net.feed.sides = {true, true};
    net.feed.source = FeedSource::OtherMachine;
    for (int side = 0; side < 2; ++side)
        net.feed.types[static_cast<size_t>(side)] = game.players[static_cast<size_t>(side)].type;
    game.feed = &net.feed;
    game.mapName = r.mapName;
    game.banner.pending = true;
    ServerMatchFacts& f = game.lobby.facts;
    forgetFacts(f);
    f.onServer = true;
    f.watching = true;
    // keepWatching samples this device each frame, so it starts clean here.
    resetAnyDevice(game.lobby.input);
    return Scene::Match;
}

// rating -1 means unknown and is left out of serverMatchLine; sideSeen -1 makes the next
// keepServerMatchFacts start a clock for the side to move.
void forgetFacts(ServerMatchFacts& f) {
    netEnd(f.questions.net);
    f.onServer = f.watching = f.asking = f.clockKnown = false;
    f.opponent.clear();
    f.rating = -1;
    f.days = 0;
    f.sideSeen = -1;
}

// Checks the address, then the name. With make false a missing key file is an error, so callers
// that only ask questions never create a key pair.
bool serverAccountOf(const Settings& settings, ServerAccount& account, bool make, std::string& error) {
    if (!splitHostPort(settings.server, account.host, account.port)) {
        error = tr("サーバーのアドレスは「名前またはIP:ポート」で入力してください（例 example.org:47200）");
        return false;
    }
    if (!validPlayerName(settings.serverName)) {
        error = tr("名前は24バイトまでで、空白を含めないでください");
        return false;
    }
    account.name = settings.serverName;
    account.knownServersPath = knownServersPath();
    std::error_code ec;
    if (!make && !std::filesystem::exists(identityPath(), ec)) {
        error = tr("この機械の鍵がまだありません");
        return false;
    }
    return loadOrMakeIdentity(identityPath(), account.identity, error);
}

// Blocks on prompts until the address and name are valid or the player leaves with an empty or
// cancelled line. The settings file is written only when something changed, also when leaving at
// the name after changing the address.
Scene enterLobby(Game& game) {
    Settings& settings = game.settings;
    std::string host;
    int port = 0;
    bool changed = false;
    // The address, typed once: every visit after uses the one kept in settings.txt.
    while (!splitHostPort(settings.server, host, port)) {
        std::string typed = settings.server.empty() ? "" : settings.server;
        gfx::text(20, rowY(5), tr("サーバーのアドレス（名前またはIP:ポート）"), white(), black());
        if (in::lineString(20, rowY(6), 64, typed, true) != 1 || typed.empty()) return Scene::Network;
        // A bare name is on the server's usual port.
        if (typed.find(':') == std::string::npos) typed.append(":").append(std::to_string(kServerDefaultPort));
        if (!settingWord(typed) || !splitHostPort(typed, host, port)) {
            tell(tr("サーバーのアドレスは「名前またはIP:ポート」で入力してください（例 example.org:47200）"));
            continue;
        }
        settings.server = typed;
        changed = true;
    }
    // The name on first use; the key pair that proves it is made with it.
    while (!validPlayerName(settings.serverName)) {
        std::string typed;
        gfx::text(20, rowY(7), tr("サーバーで使う名前（空白なし、英数字なら24文字まで）"), white(), black());
        if (in::lineString(20, rowY(8), 24, typed, true) != 1 || typed.empty()) {
            if (changed) writeSettingsFile(settings);
            return Scene::Network;
        }
        if (!validPlayerName(typed)) {
            tell(tr("名前は24バイトまでで、空白を含めないでください"));
            continue;
        }
        settings.serverName = typed;
        changed = true;
    }
    if (changed) writeSettingsFile(settings);
    LobbyState& s = game.lobby;
    // A fresh visit starts without the last visit's status, damaged flag or unfinished opening.
    s.mode = LobbyMode::Connecting;
    s.status.clear();
    s.damaged = false;
    s.opening = false;
    if (!connectLobby(game, s, ServerVisit::Want::Lobby, -1)) {
        tell(s.status);
        return Scene::Network;
    }
    return Scene::Lobby;
}

Scene startServerOpen(Game& game) {
    LobbyState& s = game.lobby;
    s.opening = false;
    game.netScreen.hosting = false;
    // The server is sent the match as it was set up here: its map, players and start position.
    beginMatchRecord(game, "");
    s.visit.terms = s.terms;
    s.visit.terms.playerType = game.players[0].type;
    s.visit.playerType = game.players[0].type;
    s.visit.openHeader = recordText(game.recorder);
    s.visit.code.clear();
    leaveMatch(game);
    if (!connectLobby(game, s, ServerVisit::Want::Open, 0)) {
        tell(s.status);
        return Scene::Network;
    }
    s.mode = LobbyMode::Opening;
    return Scene::Lobby;
}

Scene runLobbyScreen(Game& game) {
    LobbyState& s = game.lobby;
    if (!s.prepared) {
        resetAnyDevice(s.input);
        s.prepared = true;
    }
    sampleAnyDevice(s.input);
    drawScreenBackdrop(s.backdrop);
    const in::Mouse mouse = in::mouse();
    const bool cancel = anyPressed(s.input, game.bindings, Cancel) || rightClicked(mouse);
    drawHeader(game, s);
    Scene next = Scene::Lobby;
    // A missing connection, after a refusal or a cancel, is replaced here by a new one in
    // Connecting mode.
    if (!game.net) {
        // The connection went away (a refusal closes it): back to the lobby on a new one.
        if (!connectLobby(game, s, ServerVisit::Want::Lobby, -1)) {
            tell(s.status);
            s.prepared = false;
            endAnyDeviceFrame(s.input);
            return Scene::Network;
        }
        s.mode = LobbyMode::Connecting;
    }
    std::string error;
    ServerStep step = ServerStep::Waiting;
    // Everything that has come is taken this frame; nothing here waits for more.
    for (int taken = 0; taken < 16; ++taken) {
        step = s.poll(game, *game.net, s.visit, error);
        if (step == ServerStep::Answered) {
            takeAnswer(game, s);
            continue;
        }
        if (step == ServerStep::LoggedIn) {
            if (s.visit.newServer) s.status = tr("初めてのサーバーです。証明書を覚えました");
            s.mode = LobbyMode::Lists;
            ask(game, s);
            continue;
        }
        break;
    }
    if (step == ServerStep::Refused) {
        endNetwork(game);
        s.prepared = false;
        endAnyDeviceFrame(s.input);
        // A refusal while connecting, or one not marked by saidNo, is told and goes back to the
        // network menu. A join or open the server said no to stays in the lobby with the error
        // shown, and the next frame reconnects through the missing connection branch above.
        if (s.mode == LobbyMode::Connecting || s.visit.saidNo == false) {
            tell(error);
            return Scene::Network;
        }
        // Refused a join or an open: said, and the lobby comes back on a new connection.
        s.status = error;
        s.mode = LobbyMode::Connecting;
        return Scene::Lobby;
    }
    if (step == ServerStep::Opened) s.mode = LobbyMode::Waiting;
    // A watch goes to watchServerMatch; a join or a match begun after waiting goes to
    // beginServerMatch.
    if (step == ServerStep::Joined) {
        endAnyDeviceFrame(s.input);
        if (s.visit.want == ServerVisit::Want::Watch) {
            next = watchServerMatch(game);
            s.prepared = false;
            return next;
        }
        return beginServerMatch(game, s);
    }
    switch (s.mode) {
        case LobbyMode::Connecting:
            gfx::text(20, rowY(0), tr("サーバーに接続しています…"), white(), black());
            gfx::text(0, 460, tr("キャンセル: 戻る"), white(), black());
            if (cancel) next = backToNetworkMenu(game, s);
            break;
        case LobbyMode::Lists:
            next = runLists(game, s, mouse, cancel);
            break;
        case LobbyMode::Terms:
            next = runTerms(game, s, mouse, cancel);
            break;
        case LobbyMode::Opening:
        case LobbyMode::Joining:
            gfx::text(20, rowY(0), s.mode == LobbyMode::Opening ? tr("対戦を開いています…") : tr("対戦に入っています…"),
                      white(), black());
            break;
        case LobbyMode::Waiting:
            gfx::text(20, rowY(0), tr("相手が参加するのを待っています…"), white(), black());
            gfx::text(20, rowY(1), tr("参加コード ") + groupedJoinCode(s.visit.code), gold(), black());
            gfx::text(20, rowY(2), s.visit.terms.listed ? tr("公開の対戦: ロビーの一覧に出ています")
                                                        : tr("非公開の対戦: 相手にこのコードを伝えてください"),
                      white(), black());
            gfx::text(20, rowY(3), tr("ロビーに戻っても対戦はサーバーに残り、「自分の対戦」から戻れます"), white(), black());
            break;
    }
    // Opening, joining or waiting: Cancel goes back to the lobby on a new connection.
    if (s.mode == LobbyMode::Opening || s.mode == LobbyMode::Joining || s.mode == LobbyMode::Waiting) {
        gfx::text(0, 460, tr("キャンセル: ロビーに戻る"), white(), black());
        if (cancel) {
            playSound(Sound::Cancel);
            endNetwork(game);
            s.mode = LobbyMode::Connecting;
        }
    }
    endAnyDeviceFrame(s.input);
    // Any scene other than the lobby clears prepared, so the next entry resets the input.
    if (next != Scene::Lobby) s.prepared = false;
    return next;
}

// One check at a time, and none without an existing key; a failure is silent and leaves the
// title's count as it was.
void startServerMovesCheck(Game& game) {
    ServerAccount account;
    std::string error;
    if (game.lobby.checking || !serverAccountOf(game.settings, account, false, error)) return;
    game.lobby.checking = serverQuestionsStart(game.lobby.titleCheck, account, {"mine"});
}

// The count changes only when the answer came without error and parses; otherwise the last count
// stays.
void checkServerMoves(Game& game) {
    LobbyState& s = game.lobby;
    if (!s.checking || !serverQuestionsPoll(game, s.titleCheck)) return;
    s.checking = false;
    std::vector<MyMatch> mine;
    if (s.titleCheck.error.empty() && !s.titleCheck.answers.empty() && parseMyMatches(s.titleCheck.answers[0], mine))
        game.title.serverMovesWaiting = matchesWaitingForMyMove(mine);
}

// Only a server match has facts to forget; leaving one also asks again how many matches wait for
// this player.
void leftServerMatch(Game& game) {
    if (!game.lobby.facts.onServer) return;
    forgetFacts(game.lobby.facts);
    startServerMovesCheck(game);
}

// Runs each frame of a server match. When the questions are answered, this match's days come from
// the player's list, and a deadline from the server's time left when the server is counting the
// side now to move; the opponent's rating comes from the second answer.
void keepServerMatchFacts(Game& game) {
    ServerMatchFacts& f = game.lobby.facts;
    if (!f.onServer || !game.net) return;
    if (f.asking && serverQuestionsPoll(game, f.questions)) {
        f.asking = false;
        const std::vector<std::string>& a = f.questions.answers;
        std::vector<MyMatch> mine;
        if (!a.empty() && parseMyMatches(a[0], mine)) {
            for (const MyMatch& m : mine) {
                if (m.code != game.net->code) continue;
                f.days = m.days;
                if (m.secondsLeft >= 0 && m.toMove == game.currentSide) {
                    // secondsLeft 3600 puts the deadline one hour from now, and sideSeen is set,
                    // so the block below does not replace it.
                    f.deadline = Clock::now() + std::chrono::seconds(m.secondsLeft);
                    f.sideSeen = game.currentSide;
                    f.clockKnown = true;
                }
            }
        }
        int games = 0;
        if (a.size() > 1) parsePlayerStanding(a[1], f.rating, games);
    }
    // Each turn's hand-over starts the next side's time to move, as the server counts it.
    if (f.days > 0 && f.sideSeen != game.currentSide) {
        f.sideSeen = game.currentSide;
        f.deadline = Clock::now() + std::chrono::seconds(static_cast<long>(f.days) * 86400);
        f.clockKnown = true;
    }
}

// Empty outside a server match; time left only for matches of days per move once the clock is
// known, shown as 0 past the deadline.
std::string serverMatchLine(const Game& game) {
    const ServerMatchFacts& f = game.lobby.facts;
    if (!f.onServer || !game.net) return "";
    std::string line = trFormat("相手 %s", f.opponent.c_str());
    if (f.rating >= 0) line += trFormat("（レート %d）", f.rating);
    if (f.days > 0 && f.clockKnown) {
        const long left = std::max(0L, static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(
                                                             f.deadline - Clock::now()).count()));
        line += "  " + timeLeftText(left);
    }
    return line;
}

// Input is sampled and its frame ended at once, so cancel is read before any dialog below blocks.
Scene keepWatching(Game& game) {
    NetMatch& net = *game.net;
    LobbyState& s = game.lobby;
    sampleAnyDevice(s.input);
    const bool cancel = anyPressed(s.input, game.bindings, Cancel) || rightClicked(in::mouse());
    endAnyDeviceFrame(s.input);
    int winner = -1;
    OverWhy why = OverWhy::Rules;
    std::string error;
    WatchStep step = WatchStep::Going;
    // A match watched before its second player came is sent again, whole, when it begins.
    for (int taken = 0; taken < 4 && (step = serverWatchPoll(net, winner, why, error)) == WatchStep::Welcomed; ++taken)
        if (watchServerMatch(game) != Scene::Match) return Scene::Title;
    std::string told;
    // The side whose time ran out is 1 - winner.
    if (step == WatchStep::Over && why == OverWhy::Time)
        told = trFormat("%sの持ち時間が切れました。%sの勝ちです", game.players[static_cast<size_t>(1 - winner)].name.c_str(),
                        game.players[static_cast<size_t>(winner)].name.c_str());
    else if (step == WatchStep::Refused || (step == WatchStep::Gone && game.players[0].mode != Victory &&
                                            game.players[1].mode != Victory))
        told = error;
    else if (game.feed && game.feed->stopped())
        told = tr("不正な操作を受け取りました（") + std::to_string(game.feed->refusedDay) + tr("日目: ") +
               game.feed->refusal + tr("）");
    // A Gone step with nothing to tell, as after a victory, still ends the watch.
    if (!told.empty() || step == WatchStep::Gone) {
        showMatchStill(game);
        if (!told.empty()) tell(told);
        endNetwork(game);
        return Scene::Title;
    }
    if (cancel) {
        showMatchStill(game);
        if (sys::messageBox(tr("観戦をやめますか？"), serverTitle(), sys::kBoxYesNoDefaultNo) == sys::kIdYes) {
            endNetwork(game);
            return Scene::Title;
        }
    }
    return Scene::Match;
}

// The side and code are kept before endNetwork ends the connection they belong to. Yes reconnects
// as a join at the same side and shows the lobby in Joining mode; no, or a failed connection, goes
// to the title.
Scene serverMatchDropped(Game& game) {
    NetMatch& net = *game.net;
    showMatchStill(game);
    const int answer = sys::messageBox(
        tr("サーバーとの接続が切れました。もう一度つなぎますか？\n（いいえ: タイトルに戻る。対戦はサーバーに残ります）"),
        serverTitle(), sys::kBoxYesNoDefaultNo);
    LobbyState& s = game.lobby;
    const int side = net.localSide;
    const std::string code = net.code;
    endNetwork(game);
    if (answer != sys::kIdYes) return Scene::Title;
    s.visit.code = code;
    s.visit.playerType = game.players[static_cast<size_t>(side)].type;
    if (!connectLobby(game, s, ServerVisit::Want::Join, side)) {
        tell(s.status);
        return Scene::Title;
    }
    s.mode = LobbyMode::Joining;
    s.prepared = false;
    return Scene::Lobby;
}

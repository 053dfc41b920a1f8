#include "session/running_match.h"
#include "platform/catalog.h"

#include <filesystem>

#include "config/atomic_file.h"
#include "config/input.h"
#include "config/save_file.h"
#include "data/match_setup.h"
#include "match/player_update.h"
#include "platform/kit.h"
#include "rules/actions.h"
#include "rules/state_hash.h"
#include "rules/victory.h"
#include "session/net_match.h"

namespace {

void resetAllInputs(MatchSession& m) {
    for (PlayerInput& input : m.inputs) resetInput(input);
}

// The computer's steps are spread over more frames at the normal and slow paces; a battle and the
// victory screen run as they always do.
bool pacedComputer(const MatchSession& m, const Player& p) {
    return (p.type != Human || fedSide(m, p.side)) && m.settings.computerPace != kPaceFast && p.mode != Battle &&
           p.mode != Victory;
}

// A frame that only shows the computer's last step (or its turn's banner) while its next one waits.
bool holdComputer(MatchSession& m, const Player& p) {
    if (!pacedComputer(m, p)) return false;
    if (m.pace.holdFrames == 0 && !m.pace.turnEndPending && !m.banner.showing) return false;
    if (m.pace.holdFrames > 0) --m.pace.holdFrames;
    if (m.pace.holdFrames == 0 && m.pace.turnEndPending) {
        m.pace.turnEndPending = false;
        beginNextTurn(m);
    }
    return true;
}

// What the frame's update carried out goes into the replay, each end of turn with the hash of the
// position it leaves; a victory ends it.
void recordFrame(MatchSession& m) {
    // An end of turn is the last command of its frame: the position now is the one it leaves.
    if (m.commandLog.size() > m.commandsSeen && m.commandLog.back().kind == CommandKind::EndTurn)
        m.turnHashes.push_back(matchHash(m.map, m.units, m.players, m.currentSide));
    m.commandsSeen = m.commandLog.size();
    const uint64_t hash = m.turnHashes.empty() ? 0 : m.turnHashes.back();
    recordCommands(m.recorder, m.commandLog, m.tally.day, hash);
    tellCommands(m.story, m.commandLog, m.unitTypes, m.terrainTypes);
    const Player& p = m.players[static_cast<size_t>(m.currentSide)];
    if (p.mode == Victory) recordWinner(m.recorder, m.currentSide);
    // Told once: the match goes on, recorded in memory (a match over the network still sends it).
    if (m.recorder.fileFailed && !m.recorderFailureTold) {
        m.recorderFailureTold = true;
        postNotice(m.notices, tr("リプレイを書き込めません。対戦はこのまま続きます"), sys::ticks());
    }
}

}  // namespace

bool fedSide(const MatchSession& m, int side) { return m.feed && m.feed->feeds(side); }

void endNetwork(MatchSession& m) {
    if (m.net) netEnd(*m.net);
    m.net.reset();
    m.feed = nullptr;
}

void resetMatch(MatchSession& m) {
    endNetwork(m);
    newMatch(m.units, m.map, m.players, m.images, m.inputs);
    // Red opens every new match, whatever side a replay watched before it ended on.
    m.currentSide = 0;
    m.commandLog.clear();
    m.turnHashes.clear();
    m.commandsSeen = 0;
    stopRecording(m.recorder);
    m.tally = MatchTally{};
    m.story = MatchStory{};
    m.scratch = TurnScratch{};
    m.notices = Notices{};
    m.banner = TurnBanner{};
    m.pace = ComputerPace{};
}

void leaveMatch(MatchSession& m) {
    stopRecording(m.recorder);
    endNetwork(m);
    m.currentSide = 0;
    resetAllInputs(m);
}

void cursorsToHeadquarters(MatchSession& m) {
    for (Player& player : m.players) {
        for (const auto& row : m.map)
            for (const MapCell& cell : row)
                if (cell.terrain == kHeadquartersRow[player.side == 1 ? 1 : 0]) {
                    player.cursorX = cell.x;
                    player.cursorY = cell.y;
                }
    }
}

void beginMatchRecord(MatchSession& m, const std::string& path) {
    Replay header;
    header.date = sys::dateTime();
    header.mapName = m.mapName.empty() ? "match" : m.mapName;
    header.tablesHash = tablesHash(m.unitTypes, m.terrainTypes);
    for (int side = 0; side < 2; ++side) {
        const Player& p = m.players[static_cast<size_t>(side)];
        header.seats[static_cast<size_t>(side)] = ReplaySeat{p.type, p.name};
    }
    header.start = formatSaveFile(m.players, m.map, m.terrainTypes, m.units, m.currentSide, &m.tally);
    m.commandLog.clear();
    m.turnHashes.clear();
    m.commandsSeen = 0;
    startStory(m.story, m.map, m.units, m.players, m.currentSide, m.tally, m.terrainTypes, m.unitTypes);
    m.recorderFailureTold = false;
    startRecording(m.recorder, path, header, m.tally.day, m.currentSide);
}

void beginMatch(MatchSession& m) {
    // Watching a replay records nothing; a match with a side played from elsewhere records as any.
    if (!m.feed || m.feed->source != FeedSource::Replay) {
        std::error_code ec;
        const std::string folder = replayFolder();
        std::filesystem::create_directories(folder, ec);
        pruneReplays(folder, kReplaysKept);
        const bool network = m.feed && m.feed->source == FeedSource::OtherMachine;
        const std::string name = replayFileName(sys::dateTime(), m.mapName.empty() ? "match" : m.mapName, network);
        std::string path = folder + "/" + name;
        // Two matches begun in the same second keep apart.
        for (int n = 2; std::filesystem::exists(path, ec) && n < 100; ++n)
            path = folder + "/" + name.substr(0, name.size() - 4) + "-" + std::to_string(n) +
                   kReplayExtension;
        beginMatchRecord(m, path);
    }
    autosaveForAPerson(m);
}

void beginNextTurn(MatchSession& m) {
    const TurnMoney money =
        passTurn(m.currentSide, m.units, m.players, m.map, m.terrainTypes, m.unitTypes, m.tally);
    resetInput(m.inputs[static_cast<size_t>(m.currentSide)]);
    // What each side was paid is told on its next banner.
    for (int side = 0; side < 2; ++side) m.banner.received[static_cast<size_t>(side)] += money.income[static_cast<size_t>(side)];
    openTurnBanner(m.banner, m.currentSide, money.service);
    autosaveForAPerson(m);
}

void autosaveForAPerson(MatchSession& m) {
    const Player& p = m.players[static_cast<size_t>(m.currentSide)];
    if (p.type != Human || fedSide(m, p.side)) return;
    const std::string text = formatSaveFile(m.players, m.map, m.terrainTypes, m.units, m.currentSide, &m.tally);
    // Written like the save: the previous autosave stays whole until the new one is complete.
    const std::string path = autosavePath();
    if (!writeTemporaryFile(path, text) || !replaceWithTemporaryFile(path))
        postNotice(m.notices, tr("自動セーブに失敗しました"), sys::ticks());
}

MatchStep stepMatch(MatchSession& m, const MatchFrameView& view, int now, const std::function<void()>& drawOver) {
    Player& p = m.players[static_cast<size_t>(m.currentSide)];
    m.show.items.clear();
    advanceTurnBanner(m.banner, now);
    if (m.banner.showing && p.type == Human && !fedSide(m, p.side) && anyActionPressed(*p.input)) m.banner.showing = false;
    if (holdComputer(m, p)) {
        if (drawOver) drawOver();
        return MatchStep::Held;
    }
    const bool watched = pacedComputer(m, p);
    StepBefore before;
    if (watched)
        before = lookBeforeStep(p, m.units, m.map, m.scratch.pathRemaining, static_cast<int>(m.scratch.path.size()));
    const std::array<size_t, 2> sizes{m.units[0].size(), m.units[1].size()};
    SideFrame frame{m.units, m.map, m.unitTypes, m.terrainTypes, m.players, m.scratch, m.battle};
    frame.view = ViewPlacement{view.viewX, view.viewY, view.left, view.top};
    frame.tally = &m.tally;
    frame.notices = &m.notices;
    frame.settings = &m.settings;
    frame.commandLog = &m.commandLog;
    frame.feed = m.feed;
    frame.show = &m.show;
    const UpdateResult result = updateSide(p, frame);
    tallyListChanges(m.tally, sizes, m.units);
    recordFrame(m);
    if (watched) {
        const std::vector<std::string> told = describeStep(before, p, m.units, m.map, m.terrainTypes, m.unitTypes);
        for (const std::string& text : told) postNotice(m.notices, text, now);
        m.pace.holdFrames = holdAfterStep(before, !told.empty(), paceFrames(m.settings.computerPace));
    }
    if (drawOver) drawOver();
    if (result == TurnEnded) {
        // What the computer bought is shown before the other side takes over.
        if (watched && m.pace.holdFrames > 0)
            m.pace.turnEndPending = true;
        else
            beginNextTurn(m);
    }
    return result == ToTitle ? MatchStep::Over : MatchStep::Played;
}

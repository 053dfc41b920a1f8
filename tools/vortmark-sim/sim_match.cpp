#include "sim_match.h"

#include <algorithm>
#include <cstdio>

#include "session/replay_position.h"
#include "config/key_bindings.h"
#include "config/save_file.h"
#include "data/images.h"
#include "data/map_file.h"
#include "data/match_setup.h"
#include "data/rule_tables.h"
#include "platform/catalog.h"
#include "rules/state_hash.h"
#include "session/replay_position.h"
#include "session/running_match.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

// Virtual milliseconds per frame: the pace of a 60 Hz screen, so the victory screen's 150 ms
// pass as they would for a player.
constexpr int kMsPerFrame = 16;
// A confirmed victory screen leaves at its first accepted press; this many frames without one
// means the decide key never reaches it.
constexpr long kVictoryFramesAllowed = 1000;
constexpr long kVictoryLookMs = 150;

void finish(const MatchSession& game, const std::string& name, int winner, int rounds, long frames, int sideToMove,
            MatchResult& result) {
    result.name = name;
    for (int side = 0; side < 2; ++side) result.players[static_cast<size_t>(side)] = game.players[static_cast<size_t>(side)].type;
    result.winner = winner;
    result.rounds = rounds;
    result.frames = frames;
    for (int side = 0; side < 2; ++side) {
        result.units[side] = static_cast<int>(game.units[static_cast<size_t>(side)].size());
        result.funds[side] = game.players[static_cast<size_t>(side)].funds;
    }
    result.sideToMove = sideToMove;
    result.hash = matchHash(game.map, game.units, game.players, sideToMove);
}

}  // namespace

std::string takeKitMessages() {
    std::string text;
    for (const headless::MessageShown& m : headless::messages()) text += m.caption + ": " + m.text + "\n";
    headless::clearMessages();
    return text;
}

bool startSimKit(MatchSession& base, std::string& error) {
    headless::use();
    headless::setDrawing(false);
    headless::setAudio(headless::Audio::Off);
    headless::setAutoAdvance(kMsPerFrame);
    // What the program's start-up does for a match: the tables, the pictures the sides point at,
    // the bindings and the settings of the game folder.
    if (sys::init() == -1) {
        error = "the headless kit could not start";
        return false;
    }
    gfx::setTarget(-2);
    sys::setLanguage(languageInSettingsFile());
    if (loadTables(base.unitTypes, base.terrainTypes) != 0) {
        error = "the game could not start (are gamedata/unitdata.vmk and gamedata/landdata.vmk there?)\n" +
                takeKitMessages();
        sys::end();
        return false;
    }
    loadImages(base.terrainTypes, base.unitTypes, base.images);
    setDefaultBindings(base.inputs, base.bindings);
    readConfigFile(base.bindings);
    readSettingsFile(base.settings);
    // A missing config.txt or picture was reported like the game does; it is no fault of a match,
    // so its box must not turn up in a later error.
    takeKitMessages();
    // Cut once here: every fresh game takes these handles instead of loading the pictures again.
    loadBattleImages(base.battle.explosion, base.battle.numbers);
    base.battle.picturesLoaded = true;
    return true;
}

void stopSimKit(MatchSession&) { sys::end(); }

std::unique_ptr<MatchSession> freshGame(const MatchSession& base) {
    auto game = std::make_unique<MatchSession>();
    game->terrainTypes = base.terrainTypes;
    game->unitTypes = base.unitTypes;
    game->images = base.images;
    setDefaultBindings(game->inputs, game->bindings);
    game->bindings = base.bindings;
    game->battle.explosion = base.battle.explosion;
    game->battle.numbers = base.battle.numbers;
    game->battle.picturesLoaded = base.battle.picturesLoaded;
    return game;
}

bool setUpNewMatch(MatchSession& game, const std::string& mapName, const std::array<int, 2>& players, std::string& error) {
    headless::setTicks(0);
    headless::clearKeys();
    newMatch(game.units, game.map, game.players, game.images, game.inputs);
    if (buildMap(game.terrainTypes, mapName, game.map) != 0) {
        error = "map '" + mapName + "' could not be built\n" + takeKitMessages();
        return false;
    }
    for (int side = 0; side < 2; ++side) game.players[static_cast<size_t>(side)].type = players[static_cast<size_t>(side)];
    game.currentSide = 0;
    return true;
}

bool setUpLoadedMatch(MatchSession& game, const std::string& savePath, const std::array<int, 2>& players,
                      std::string& error) {
    headless::setTicks(0);
    headless::clearKeys();
    newMatch(game.units, game.map, game.players, game.images, game.inputs);
    // The whole save, its last line included: the strong computer plays by the day.
    const int side =
        readSaveFile(game.players, game.map, game.terrainTypes, game.units, game.unitTypes, game.tally, savePath);
    if (side < 0) {
        error = "'" + savePath + "' is no saved match\n" + takeKitMessages();
        return false;
    }
    for (int s = 0; s < 2; ++s) game.players[static_cast<size_t>(s)].type = players[static_cast<size_t>(s)];
    game.currentSide = side;
    return true;
}

bool setUpReplay(MatchSession& game, ReplayCheck& check, std::string& error) {
    const Replay& replay = check.replay;
    if (replay.tablesHash != tablesHash(game.unitTypes, game.terrainTypes)) {
        error = "このリプレイは別のルール表で遊ばれたものです（the replay was played with other rule tables）";
        return false;
    }
    headless::setTicks(0);
    headless::clearKeys();
    newMatch(game.units, game.map, game.players, game.images, game.inputs);
    if (!placeReplayPosition(game, replay.start, replay.seats)) {
        error = "リプレイファイルが壊れています（開始局面が読めません）";
        return false;
    }
    for (int side = 0; side < 2; ++side)
        check.feed.types[static_cast<size_t>(side)] = game.players[static_cast<size_t>(side)].type;
    check.feed.items = &replay.items;
    game.feed = &check.feed;
    game.mapName = replay.mapName;
    return true;
}

size_t replayItemsPlayed(const ReplayCheck& check) {
    const std::vector<ReplayItem>& items = check.replay.items;
    // The feed's place has already skipped the hashes after its last command: look back to it.
    size_t played = std::min(check.feed.next, items.size());
    while (played > 0 && items[played - 1].isHash) --played;
    return std::max(played, check.hashesEnd);
}

namespace {

// The turns that ended in the frame, against the hashes recorded for them; false at a difference.
bool turnsAsRecorded(const MatchSession& game, ReplayCheck& check, std::string& error) {
    const std::vector<ReplayItem>& items = check.replay.items;
    while (check.hashesChecked < game.turnHashes.size()) {
        while (check.hashSearch < items.size() && !items[check.hashSearch].isHash) ++check.hashSearch;
        if (check.hashSearch == items.size()) break;
        const ReplayItem& item = items[check.hashSearch];
        if (game.turnHashes[check.hashesChecked] != item.hash) {
            error = "day " + std::to_string(item.day) + " side " + std::to_string(item.side) +
                    ": the position differs from the one recorded at the end of the turn";
            return false;
        }
        ++check.hashesChecked;
        check.hashesEnd = ++check.hashSearch;
    }
    if (check.feed.stopped()) {
        error = "day " + std::to_string(check.feed.refusedDay) + " side " + std::to_string(check.feed.refusedSide) +
                ": a recorded command was refused (" + check.feed.refusal + ")";
        return false;
    }
    return true;
}

}  // namespace

bool playMatch(MatchSession& game, const std::string& name, const MatchLimits& limits, MatchResult& result,
               std::string& error, ReplayCheck* check) {
    const int decideKey = game.bindings[0].entries[Decide];
    // Rounds are counted as the game counts its days, so a loaded match goes on from its saved day;
    // the limit counts the rounds played here.
    const int firstRound = game.tally.day;
    int round = firstRound;
    long frames = 0;
    long victoryFrames = 0;
    int winner = -1;
    bool decideDown = false;
    for (;;) {
        const int side = game.currentSide;
        // Like a player, look at the victory screen for 150 ms before pressing decide; the screen
        // wants a newly pressed key, so it then goes down and up on alternate frames until taken.
        if (game.players[static_cast<size_t>(side)].mode == Victory) {
            winner = side;
            decideDown = victoryFrames * kMsPerFrame >= kVictoryLookMs && !decideDown;
            if (++victoryFrames > kVictoryFramesAllowed) {
                error = "the victory screen of '" + name + "' does not take the decide key";
                return false;
            }
        } else {
            decideDown = false;
        }
        headless::setKey(decideKey, decideDown);

        if (limits.beforeFrame && !limits.beforeFrame(game, error)) {
            finish(game, name, winner, round, frames, game.currentSide, result);
            return false;
        }
        // A frame as the match screen runs it, the kit's frame around it; nothing is drawn.
        gfx::clear();
        const MatchStep step = stepMatch(game, MatchFrameView{}, sys::ticks());
        gfx::present();
        const bool goesOn = sys::pump() != -1;
        ++frames;
        if (!goesOn || step == MatchStep::Over) {
            headless::setKey(decideKey, false);
            if (step == MatchStep::Over) leaveMatch(game);
            finish(game, name, winner, round, frames, side, result);
            return true;
        }
        if (check && !turnsAsRecorded(game, *check, error)) {
            check->differs = true;
            return true;
        }
        // A replay ends where its recording ends: the side to move waits for a command that is
        // not there.
        const bool replayOver = check && !check->feed.peek() &&
                                game.players[static_cast<size_t>(game.currentSide)].mode == SelectNext &&
                                game.pace.holdFrames == 0 && !game.pace.turnEndPending;
        if (side == 1 && game.currentSide == 0) {
            if (replayOver || (!check && round - firstRound + 1 >= limits.rounds)) {
                finish(game, name, -1, round, frames, game.currentSide, result);
                return true;
            }
            ++round;
        }
        if (replayOver) {
            finish(game, name, -1, round, frames, game.currentSide, result);
            return true;
        }
    }
}

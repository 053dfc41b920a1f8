// vortmark-sim: computer against computer on the headless kit, as fast as the machine allows.
// Each match takes the title's road (new match, map built, both sides the computer's) and runs
// the game's own frame loop until the victory screen is confirmed or the rounds run out; then one
// JSON line goes to stdout, and after the last match a summary line. Faults go to stderr with
// exit code 2.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "config/save_file.h"
#include "data/map_file.h"
#include "session/replay_file.h"
#include "session/replay_scan.h"
#include "session/running_match.h"
#include "platform/catalog.h"
#include "platform/game_folders.h"
#include "result_line.h"
#include "sim_match.h"
#include "sim_network.h"
#include "sim_options.h"
#include "sim_server.h"

namespace fs = std::filesystem;

namespace {

int fail(const std::string& message) {
    std::string text = message;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::cerr << "vortmark-sim: " << text << "\n";
    return 2;
}

// Paths given on the command line mean the caller's directory, not the game folder we move into.
std::string absoluteFrom(const std::string& path) {
    if (path.empty()) return path;
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

// The maps to play, each checked before the first match starts, so a bad map stops the run
// before any line is printed.
bool chooseMaps(const SimOptions& options, const TerrainTable& terrainTypes, std::vector<std::string>& maps,
                std::string& error) {
    std::vector<std::string> available;
    if (!listMapNames(available)) {
        error = "no maps in " + options.dataDir + "/mapdata\n" + takeKitMessages();
        return false;
    }
    maps = options.allMaps ? available : options.maps;
    for (const std::string& name : maps) {
        if (std::find(available.begin(), available.end(), name) == available.end()) {
            error = "no map '" + name + "' in " + options.dataDir + "/mapdata";
            return false;
        }
        MapFault fault;
        const std::string file = mapFilePath(name);
        if (parseMapFile(file, terrainTypes, fault).empty()) {
            error = (fs::path(options.dataDir) / file).string() + ":" + std::to_string(fault.line) + ": " + fault.problem;
            return false;
        }
    }
    return true;
}

// What --replay ends with besides 0 (every line played and every turn as recorded) and 2 (the
// file cannot be played).
constexpr int kReplayDiffers = 3;  // the match played from it and its record part: a turn, or the result
constexpr int kReplayCut = 5;      // all as recorded, but the file's last line was torn off

// Plays the replay of options.replayPath and prints its match line; the statuses above.
int playReplay(const MatchSession& base, const SimOptions& options, const std::string& name) {
    auto check = std::make_unique<ReplayCheck>();
    std::string error;
    if (!readReplayFile(options.replayPath, check->replay, error)) return fail("'" + name + "': " + error);
    std::unique_ptr<MatchSession> game = freshGame(base);
    game->settings.computerPace = options.pace;
    if (!setUpReplay(*game, *check, error)) return fail("'" + name + "': " + error);
    MatchLimits limits;
    MatchResult result;
    if (!playMatch(*game, fs::path(name).stem().string(), limits, result, error, check.get()))
        return fail("'" + name + "': " + error);
    if (!check->differs) {
        // Lines past the end are a file refused, as a line after its result line is.
        const std::string after = linesAfterMatchEnd(check->replay, result.winner, replayItemsPlayed(*check));
        if (!after.empty()) return fail("'" + name + "': " + after);
        error = resultDisagreement(check->replay, result.winner);
    }
    if (check->differs || !error.empty()) {
        std::cerr << "vortmark-sim: '" << name << "': " << error << "\n";
        return kReplayDiffers;
    }
    // The line names the map the match was played on, as the played match's line did.
    result.name = check->replay.mapName;
    std::printf("%s\n", resultLine(result).c_str());
    std::printf("%s\n", summaryLine({result}).c_str());
    if (check->replay.cutLine > 0) {
        std::fflush(stdout);
        std::cerr << "vortmark-sim: '" << name << "': "
                  << trFormat("記録は%d行目の途中で切れていて、その前の行までを確かめました", check->replay.cutLine) << "\n";
        return kReplayCut;
    }
    return 0;
}

// One match over the network, hosted or joined; its line as any match's.
int playNetwork(const MatchSession& base, const SimOptions& options, const std::string& loadName) {
    NetSimOptions net;
    const bool hosting = options.listenPort >= 0;
    net.localSide = hosting ? 0 : 1;
    net.localType = options.players[static_cast<size_t>(net.localSide)];
    net.code = options.code;
    net.port = hosting ? options.listenPort : options.connectPort;
    net.host = options.connectHost;
    net.waitSeconds = options.waitSeconds;
    net.handshakeSeconds = options.handshakeSeconds;
    net.fps = options.fps;
    net.recordPath = options.recordPath;
    std::unique_ptr<MatchSession> game = freshGame(base);
    game->settings.computerPace = options.pace;
    MatchLimits limits;
    limits.rounds = options.rounds;
    MatchResult result;
    std::string error;
    int status = 0;
    if (hosting) {
        const bool loaded = !options.loadPath.empty();
        const std::string name = loaded ? loadName : options.maps[0];
        const std::array<int, 2> players{options.players[0], Computer};
        const bool ready = loaded ? setUpLoadedMatch(*game, options.loadPath, players, error)
                                  : setUpNewMatch(*game, name, players, error);
        if (!ready) return fail(error);
        status = hostNetworkMatch(*game, name, net, limits, result, error);
        result.name = name;
    } else {
        status = joinNetworkMatch(*game, net, limits, result, error);
    }
    if (status != 0) {
        std::cerr << "vortmark-sim: " << error << "\n";
        return status;
    }
    std::printf("%s\n", resultLine(result).c_str());
    std::printf("%s\n", summaryLine({result}).c_str());
    if (!options.saveFinalPath.empty() &&
        writeSaveFile(game->players, game->map, game->terrainTypes, game->units, result.sideToMove, game->tally,
                      options.saveFinalPath) != 0)
        return fail("cannot write " + options.saveFinalPath + "\n" + takeKitMessages());
    return 0;
}

// One match on a match server, opened, joined or watched; its line as any match's.
int playServerMatch(const MatchSession& base, const SimOptions& options) {
    ServerSimOptions server;
    server.host = options.serverHost;
    server.port = options.serverPort;
    server.name = options.name;
    server.identityPath = options.identityPath;
    server.knownServersPath = options.knownServersPath;
    server.want = !options.open.empty()       ? ServerSimOptions::Want::Open
                  : !options.joinCode.empty() ? ServerSimOptions::Want::Join
                                              : ServerSimOptions::Want::Watch;
    server.listed = options.open == "public";
    server.days = options.days;
    server.rated = options.rated;
    server.code = !options.joinCode.empty() ? options.joinCode : !options.watchCode.empty() ? options.watchCode : options.code;
    if (!options.maps.empty()) server.mapName = options.maps[0];
    server.localType = options.players[options.open.empty() ? 1 : 0];
    server.waitSeconds = options.waitSeconds;
    server.fps = options.fps;
    server.recordPath = options.recordPath;
    MatchLimits limits;
    limits.rounds = options.rounds;
    MatchResult result;
    std::string error;
    const int status = playOnServer(base, server, limits, result, error);
    if (status != 0) {
        std::cerr << "vortmark-sim: " << error << "\n";
        return status;
    }
    std::printf("%s\n", resultLine(result).c_str());
    std::printf("%s\n", summaryLine({result}).c_str());
    return 0;
}

int run(SimOptions options) {
    // A saved match is named in the output as the caller wrote its path.
    const std::string loadName = options.loadPath;
    const std::string replayName = options.replayPath;
    options.loadPath = absoluteFrom(options.loadPath);
    options.replayPath = absoluteFrom(options.replayPath);
    options.recordPath = absoluteFrom(options.recordPath);
    options.saveFinalPath = absoluteFrom(options.saveFinalPath);
    options.identityPath = absoluteFrom(options.identityPath);
    options.knownServersPath = absoluteFrom(options.knownServersPath);
    std::error_code ec;
    // Installed, and told no folder, it plays on the data and the player's files the game uses.
    if (options.dataDir.empty() && foldersForProgram(runningProgramFolder(), playerEnvironment()).installed) {
        useFoldersOfThisProgram();
        options.dataDir = gameFolders().shipped;
    } else {
        if (options.dataDir.empty()) options.dataDir = "game";
        fs::current_path(options.dataDir, ec);
        if (ec) return fail("cannot enter the game folder '" + options.dataDir + "': " + ec.message());
    }

    MatchSession base;
    std::string error;
    if (!startSimKit(base, error)) return fail("in '" + options.dataDir + "': " + error);

    if (!options.serverHost.empty()) {
        const int played = playServerMatch(base, options);
        stopSimKit(base);
        return played;
    }
    if (options.listenPort >= 0 || !options.connectHost.empty()) {
        const int played = playNetwork(base, options, loadName);
        stopSimKit(base);
        return played;
    }
    if (!options.replayPath.empty()) {
        const int replayed = playReplay(base, options, replayName);
        stopSimKit(base);
        return replayed;
    }

    std::vector<std::string> maps;
    if (options.loadPath.empty() && !chooseMaps(options, base.terrainTypes, maps, error)) {
        stopSimKit(base);
        return fail(error);
    }

    MatchLimits limits;
    limits.rounds = options.rounds;

    const bool loaded = !options.loadPath.empty();
    // With --swap each map is played twice in a row, the second time with the seats exchanged.
    const size_t seatings = options.swap ? 2 : 1;
    const size_t matches = loaded ? 1 : maps.size() * seatings;
    std::vector<MatchResult> results;
    int status = 0;
    for (size_t i = 0; i < matches && status == 0; ++i) {
        std::unique_ptr<MatchSession> game = freshGame(base);
        game->settings.computerPace = options.pace;
        game->settings.battleScenes = options.battleScenes;
        const std::string name = loaded ? loadName : maps[i / seatings];
        std::array<int, 2> players = options.players;
        if (i % seatings == 1) std::swap(players[0], players[1]);
        const bool ready = loaded ? setUpLoadedMatch(*game, options.loadPath, players, error)
                                  : setUpNewMatch(*game, name, players, error);
        for (Player& player : game->players) player.sparringPlan = options.plan;
        if (ready && !options.recordPath.empty()) {
            // The replay's line names the match as this line does: the map, or the save as given.
            game->mapName = name;
            beginMatchRecord(*game, options.recordPath);
            if (game->recorder.path.empty()) {
                status = fail("cannot write " + options.recordPath);
                break;
            }
        }
        MatchResult result;
        if (!ready || !playMatch(*game, name, limits, result, error)) {
            status = fail(error);
            break;
        }
        // The executor checks every command as it would a stranger's: a computer's own must pass.
        if (game->scratch.refusedCommands > 0) {
            status = fail("'" + name + "': the executor refused " + std::to_string(game->scratch.refusedCommands) +
                          " of the computers' commands");
            break;
        }
        result.name = name;
        results.push_back(result);
        std::printf("%s\n", resultLine(result).c_str());
        std::fflush(stdout);
        if (!options.saveFinalPath.empty() &&
            writeSaveFile(game->players, game->map, game->terrainTypes, game->units, result.sideToMove, game->tally,
                          options.saveFinalPath) != 0)
            status = fail("cannot write " + options.saveFinalPath + "\n" + takeKitMessages());
    }
    if (status == 0) std::printf("%s\n", summaryLine(results).c_str());
    stopSimKit(base);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    SimOptions options;
    std::string error;
    if (!parseSimOptions(args, options, error)) {
        std::cerr << "vortmark-sim: " << error << "\n" << kSimUsage;
        return 2;
    }
    if (options.help) {
        std::cout << kSimUsage;
        return 0;
    }
    return run(options);
}

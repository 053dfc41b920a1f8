/*
 * Reads the simulator's command line into SimOptions and refuses, with the reason in error, any
 * combination that cannot run. parseSimOptions first walks the arguments one at a time, storing
 * each value and checking only its form. After the last argument it checks how the options fit
 * together, in a fixed order: a match server (left to checkServerOptions), then a match over the
 * network, then a replay, then local matches. The player-name functions translate between the
 * names used by --players and the player types, and sparringPartner marks the types that only this
 * process can play.
 */
#include "sim_options.h"

#include "session/server_protocol.h"

#include <charconv>

#include "ai/wrecker_player.h"
#include "session/net_message.h"

// Exit statuses 3 and 4 named here are the values of kNetMismatch and kNetGone that the network
// play returns. The player names listed must match those of typeOfPlayerName, plus "remote", which
// parsePlayers handles.
const char* const kSimUsage =
    "usage: vortmark-sim [--data DIR] [--map NAME]... [--all-maps] [--rounds N] [--load SAVEFILE]\n"
    "                    [--save-final FILE]\n"
    "                    [--players A,B [--plan PLAN]] [--swap] [--pace PACE] [--battle-scenes WHICH] [--record FILE]\n"
    "       vortmark-sim [--data DIR] --replay FILE [--pace PACE]\n"
    "Plays computer against computer on the headless kit and prints one JSON line per match,\n"
    "then a summary line: wins per player, wins per seat and matches without a winner.\n"
    "  --data DIR            game folder (gamedata/, mapdata/, img/); default: game, or,\n"
    "                        installed, the game's shipped data and the player's maps\n"
    "  --map NAME            a map of DIR/mapdata, without .vmk; may be repeated\n"
    "  --all-maps            every map of DIR/mapdata, in name order\n"
    "  --rounds N            stop a match that has not ended after N rounds; default 200\n"
    "  --load SAVEFILE       play on from a saved match instead of new matches, from its day\n"
    "                        and tallies (\"rounds\" then counts on from the saved day)\n"
    "  --save-final FILE     write the final match as the game saves it, day and tallies\n"
    "                        included (one match only)\n"
    "  --players A,B         who plays side 0 and side 1: computer, strong, rush, wrecker or\n"
    "                        scripted (the last three: sparring partners that only the\n"
    "                        simulator plays); default computer,computer\n"
    "  --plan PLAN           the plan of a scripted seat, OPENING/STEADY/TARGETS/TAKE/SEED:\n"
    "                        OPENING what day 1, 2, ... buy at the first factory, a letter a\n"
    "                        day; STEADY what every factory buys after that, cycled; letters\n"
    "                        c capture type, b builder, 1-9 combat types from the cheapest,\n"
    "                        - nothing. TARGETS the blows in order: f units on enemy\n"
    "                        factories, g the holder of the enemy headquarters, c capture\n"
    "                        units, w any that gains. TAKE n neutral buildings first, e the\n"
    "                        enemy's, h its headquarters. SEED shifts the plan's ties\n"
    "  --swap                play each map a second time with the seats exchanged\n"
    "  --pace PACE           fast (one computer step a frame), normal or slow as in the window;\n"
    "                        default fast. The pace changes the frames, never the match\n"
    "  --battle-scenes WHICH all (every battle played as its scene), computer (the scenes of\n"
    "                        the battles a computer starts left out: all of them here) or none;\n"
    "                        default all. A battle left out is shown on the map in a few\n"
    "                        frames: the frames change, never the match\n"
    "  --record FILE         write the replay of the match (one --map or --load)\n"
    "  --replay FILE         play a replay, checking the position at the end of every turn\n"
    "                        against the one recorded, and its result line against the winner\n"
    "                        the match reached. Exit status 0 when all is as recorded; 3 at\n"
    "                        the first difference (its day and side, or the result, on\n"
    "                        stderr); 5 when all is as recorded up to a last line torn off\n"
    "                        without its line end (played up to the line before, the line\n"
    "                        named on stderr); 2 for a file refused: no replay of these rules,\n"
    "                        damaged, or going on after the match's end (after the command\n"
    "                        that won it, or after its result line)\n"
    "  --players A,remote --listen PORT --code CODE [--map NAME | --load SAVEFILE]\n"
    "                        host a match over the network: side 1 is played by the joiner\n"
    "                        (PORT 0 takes a free port, told on stderr); CODE is any join code\n"
    "                        of letters and digits. A is strong: the other machine checks\n"
    "                        every move with a person's allowance, as the joiner's B too\n"
    "  --players remote,B --connect HOST:PORT --code CODE\n"
    "                        join a hosted match and play side 1 with B\n"
    "  --wait SECONDS        how long a dropped joiner (or a host not answering) is waited for;\n"
    "                        default 30. Exit status 4 when it does not come back\n"
    "  --handshake SECONDS   how long a new connection may stay silent; default 5\n"
    "  --fps N               run N frames a second in real time (the window runs 60)\n"
    "  Over the network, exit status 3 when the positions differ or the other machine sends a\n"
    "  command the rules refuse, 2 when the joiner is turned away (its reason on stderr)\n"
    "  --server HOST:PORT --name NAME --identity FILE ...\n"
    "                        play on a match server, logged in as NAME with the key pair of\n"
    "                        FILE (made there on first use); the server's certificate is kept\n"
    "                        in FILE.known (--known FILE elsewhere) and a changed one refused:\n"
    "    --players A,remote --map M --open public|private [--code CODE] [--correspondence DAYS]\n"
    "                        [--rated]   open a match (the code told on stderr) and play side 0\n"
    "    --players remote,B --join CODE   join it and play side 1 (or come back to a seat)\n"
    "    --watch CODE [--record FILE]     follow a match to its end as a spectator (FILE: the\n"
    "                        server's record, a replay)\n"
    "                        --wait bounds how long the server or the opponent is waited for; a\n"
    "                        client whose server went away connects again until then. Exit\n"
    "                        status 6 when the match ended by a side's time to move\n";

namespace {

// Accepts only whole text that from_chars reads as an int above 0. "007" gives 7; "12x", " 5",
// "+5", "0" and values beyond int's range are all refused. from_chars still writes value for text
// it reads, such as "0" or "-5", even when the answer is false.
bool positiveNumber(const std::string& text, int& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && value > 0;
}

// "A,B" with two known player names.
bool parsePlayers(const std::string& text, std::array<int, 2>& players) {
    // Splits at the first comma, so "strong,rush,computer" leaves "rush,computer" as side 1's
    // name, which is refused. Sides already read stay written in players when a later one fails.
    // "remote" is matched here because typeOfPlayerName does not know it. The final test refuses
    // remote at both seats.
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    const std::string names[2] = {text.substr(0, comma), text.substr(comma + 1)};
    for (int side = 0; side < 2; ++side) {
        const int type = names[side] == "remote" ? kRemotePlayer : typeOfPlayerName(names[side]);
        if (type == -1) return false;
        players[static_cast<size_t>(side)] = type;
    }
    return players[0] != kRemotePlayer || players[1] != kRemotePlayer;
}

}  // namespace

// Rush, Wrecker and Scripted can be used only in local matches. parseSimOptions refuses them over
// the network and wherever a save or a replay would be written.
bool sparringPartner(int type) { return type == Rush || type == Wrecker || type == Scripted; }

// Returns an empty name for any type not listed here.
std::string playerName(int type) {
    if (type == Computer) return "computer";
    if (type == StrongComputer) return "strong";
    if (type == Rush) return "rush";
    if (type == Wrecker) return "wrecker";
    if (type == Scripted) return "scripted";
    // Only a replay has a person at a seat: the sim plays none.
    if (type == Human) return "person";
    return "";
}

// Returns -1 for every other name, "person" and "remote" included. playerName gives "person" for
// Human, but the name cannot be read back, so no name given to --players ever seats a person.
int typeOfPlayerName(const std::string& name) {
    // The short name earlier versions printed: scripts written for them still run.
    if (name == "computer") return Computer;
    if (name == "strong") return StrongComputer;
    if (name == "rush") return Rush;
    if (name == "wrecker") return Wrecker;
    if (name == "scripted") return Scripted;
    return -1;
}

namespace {

// A match server's client: one of --open, --join and --watch, a name and an identity.
bool checkServerOptions(SimOptions& options, std::string& error) {
    // Each non-empty field counts as 1, so wants is the number of modes given. Zero modes and two
    // modes are both refused.
    const int wants = !options.open.empty() + !options.joinCode.empty() + !options.watchCode.empty();
    if (wants != 1) {
        error = "on a match server give one of --open, --join CODE and --watch CODE";
        return false;
    }
    if (!validPlayerName(options.name) || options.identityPath.empty()) {
        error = "on a match server give --name NAME (1 to 24 bytes, no spaces) and --identity FILE";
        return false;
    }
    // The known-certificate file defaults to the identity path with ".known" appended: --identity
    // me.key gives me.key.known.
    if (options.knownServersPath.empty()) options.knownServersPath = options.identityPath + ".known";
    // When --open is absent, exactly one of joinCode and watchCode is set, since wants is 1. code
    // is therefore the one given.
    const std::string& code = !options.joinCode.empty() ? options.joinCode : options.watchCode;
    if (options.open.empty() && !validJoinCode(code)) {
        error = "--join and --watch need the match's code: letters and digits";
        return false;
    }
    if (!options.open.empty()) {
        // Only a code that is still non-empty after typedJoinCode is checked. An --open without
        // --code passes, and the server then tells its code on stderr.
        options.code = typedJoinCode(options.code);
        if (!options.code.empty() && (!validJoinCode(options.code) || options.code.size() < kInviteCodeLength)) {
            error = "--code for a match on a server is 8 to 32 letters and digits";
            return false;
        }
        // Opening always plays one new match from side 0, with the opponent's seat left remote.
        if (options.maps.size() != 1 || options.players[1] != kRemotePlayer) {
            error = "--open plays side 0 of one new match: --players A,remote --map NAME";
            return false;
        }
    }
    if (!options.joinCode.empty() && options.players[0] != kRemotePlayer) {
        error = "--join plays side 1: --players remote,B";
        return false;
    }
    // The local seat is side 0 when opening and side 1 when joining. A watcher plays no side and
    // skips this check. Human can pass the check, but no name parsed by --players gives Human, so
    // from the command line only strong gets through.
    if (options.watchCode.empty()) {
        const int local = options.players[options.open.empty() ? 1 : 0];
        if (local != Human && local != StrongComputer) {
            error = "a side on a match server is played by the strong computer (strong)";
            return false;
        }
    }
    return true;
}

}  // namespace

// Returns at once on --help, leaving later arguments unread and every cross check unrun. Otherwise
// the per-argument checks come first, then the combination checks below, and the first problem
// found ends the parse.
bool parseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return true;
        }
        if (arg == "--all-maps") {
            options.allMaps = true;
            continue;
        }
        if (arg == "--swap") {
            options.swap = true;
            continue;
        }
        if (arg == "--rated") {
            options.rated = true;
            continue;
        }
        // Any argument missing from this list is unknown, so "--map=NAME" is refused. A value is
        // always the next argument, even one starting with "--": "--data --map" sets dataDir to
        // "--map".
        const bool takesValue = arg == "--data" || arg == "--map" || arg == "--rounds" || arg == "--load" ||
                                arg == "--save-final" ||
                                arg == "--players" || arg == "--pace" || arg == "--battle-scenes" || arg == "--record" ||
                                arg == "--replay" || arg == "--listen" || arg == "--connect" || arg == "--code" ||
                                arg == "--wait" || arg == "--handshake" || arg == "--fps" || arg == "--plan" ||
                                arg == "--server" || arg == "--name" || arg == "--identity" || arg == "--known" ||
                                arg == "--open" || arg == "--join" || arg == "--watch" || arg == "--correspondence";
        if (!takesValue) {
            error = "unknown argument '" + arg + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (arg == "--data") {
            options.dataDir = value;
        } else if (arg == "--map") {
            options.maps.push_back(value);
        } else if (arg == "--rounds") {
            if (!positiveNumber(value, options.rounds)) {
                error = "--rounds needs a whole number above 0, not '" + value + "'";
                return false;
            }
        } else if (arg == "--pace") {
            // The field is reset to -1 before the search, so a bad value is refused even after an
            // earlier good --pace. The index is 0 for fast, 1 for normal and 2 for slow.
            // --battle-scenes below works the same way.
            const char* const paces[] = {"fast", "normal", "slow"};
            options.pace = -1;
            for (int p = 0; p < 3; ++p)
                if (value == paces[p]) options.pace = p;
            if (options.pace < 0) {
                error = "--pace is fast, normal or slow, not '" + value + "'";
                return false;
            }
        } else if (arg == "--battle-scenes") {
            const char* const which[] = {"all", "computer", "none"};
            options.battleScenes = -1;
            for (int w = 0; w < 3; ++w)
                if (value == which[w]) options.battleScenes = w;
            if (options.battleScenes < 0) {
                error = "--battle-scenes is all, computer or none, not '" + value + "'";
                return false;
            }
        } else if (arg == "--load") {
            options.loadPath = value;
        } else if (arg == "--players") {
            if (!parsePlayers(value, options.players)) {
                error = "--players needs two of computer, strong, rush, wrecker and scripted, as A,B, not '" + value + "'";
                return false;
            }
        } else if (arg == "--plan") {
            // The plan is parsed here only to refuse a malformed one early. The text is stored,
            // not the parsed plan.
            SparringPlan plan;
            if (!parseSparringPlan(value, plan)) {
                error = "--plan needs OPENING/STEADY/TARGETS/TAKE/SEED (see --help), not '" + value + "'";
                return false;
            }
            options.plan = value;
        } else if (arg == "--save-final") {
            options.saveFinalPath = value;
        } else if (arg == "--record") {
            options.recordPath = value;
        } else if (arg == "--replay") {
            options.replayPath = value;
        } else if (arg == "--listen") {
            // "0" is tested first because positiveNumber refuses 0. The short-circuit then skips
            // positiveNumber, so listenPort has not been written, and the next line stores the 0.
            // Any other value must read as 1 to 65535.
            if (!(value == "0" || positiveNumber(value, options.listenPort)) || options.listenPort > 65535) {
                error = "--listen needs a port from 0 to 65535, not '" + value + "'";
                return false;
            }
            if (value == "0") options.listenPort = 0;
        } else if (arg == "--connect") {
            // Splits at the last colon, so the port is whatever follows it. A colon at the start
            // means an empty host and is refused. Unlike --listen, port 0 is refused here.
            const size_t colon = value.rfind(':');
            if (colon == std::string::npos || colon == 0 ||
                !positiveNumber(value.substr(colon + 1), options.connectPort) || options.connectPort > 65535) {
                error = "--connect needs HOST:PORT, not '" + value + "'";
                return false;
            }
            options.connectHost = value.substr(0, colon);
        } else if (arg == "--code") {
            options.code = value;
        } else if (arg == "--server") {
            const size_t colon = value.rfind(':');
            if (colon == std::string::npos || colon == 0 || !positiveNumber(value.substr(colon + 1), options.serverPort) ||
                options.serverPort > 65535) {
                error = "--server needs HOST:PORT, not '" + value + "'";
                return false;
            }
            options.serverHost = value.substr(0, colon);
        } else if (arg == "--name") {
            options.name = value;
        } else if (arg == "--identity") {
            options.identityPath = value;
        } else if (arg == "--known") {
            options.knownServersPath = value;
        } else if (arg == "--open") {
            if (value != "public" && value != "private") {
                error = "--open is public or private, not '" + value + "'";
                return false;
            }
            options.open = value;
        } else if (arg == "--join") {
            options.joinCode = typedJoinCode(value);
        } else if (arg == "--watch") {
            options.watchCode = typedJoinCode(value);
        } else if (arg == "--correspondence") {
            // The number of days must lie from 1 to kLongestTimeToMove.
            if (!positiveNumber(value, options.days) || options.days > kLongestTimeToMove) {
                error = "--correspondence needs the days to move, 1 to 7, not '" + value + "'";
                return false;
            }
        } else if (arg == "--wait" || arg == "--handshake" || arg == "--fps") {
            // Picks, by reference, which field the shared number check below writes into.
            int& target = arg == "--wait" ? options.waitSeconds : arg == "--handshake" ? options.handshakeSeconds : options.fps;
            if (!positiveNumber(value, target)) {
                error = arg + " needs a whole number above 0, not '" + value + "'";
                return false;
            }
        }
        // Every value was already stored above, but an empty one still fails the parse. This
        // catches, for example, --data "" or --code "", which no branch checks.
        if (value.empty()) {
            error = arg + " needs a value";
            return false;
        }
    }
    if (options.allMaps && !options.maps.empty()) {
        error = "--map and --all-maps exclude each other";
        return false;
    }
    const bool mapsGiven = options.allMaps || !options.maps.empty();
    // A server client's options are checked only by checkServerOptions. The network, replay and
    // local rules below do not apply to it.
    if (!options.serverHost.empty()) return checkServerOptions(options, error);
    if (!options.open.empty() || !options.joinCode.empty() || !options.watchCode.empty()) {
        error = "--open, --join and --watch are for a match server: give --server HOST:PORT";
        return false;
    }
    // --listen only ever stores 0 to 65535, so a negative listenPort means no --listen was given.
    const bool hosting = options.listenPort >= 0;
    const bool joining = !options.connectHost.empty();
    const bool remoteSeat = options.players[0] == kRemotePlayer || options.players[1] == kRemotePlayer;
    if (hosting || joining || remoteSeat) {
        // Refuses both --listen and --connect, and also a remote seat named in --players without
        // either of them.
        if (hosting == joining) {
            error = "a match over the network either hosts (--listen) or joins (--connect)";
            return false;
        }
        if ((hosting && options.players[1] != kRemotePlayer) || (joining && options.players[0] != kRemotePlayer)) {
            error = hosting ? "the host plays side 0: --players A,remote" : "the joiner plays side 1: --players remote,B";
            return false;
        }
        if (sparringPartner(options.players[0]) || sparringPartner(options.players[1])) {
            error = "the sparring partners play in this process only: none is a player of a match over the network";
            return false;
        }
        // The other machine checks this side's moves with a person's allowance, which the original
        // computer's walks beyond its reach would not pass.
        if (options.players[0] == Computer || options.players[1] == Computer) {
            error = "a side of a match over the network is played by a person or the strong computer, not the "
                    "computer of the original rules";
            return false;
        }
        // The join code is normalised by typedJoinCode and then checked, and the normalised form
        // is what is kept.
        options.code = typedJoinCode(options.code);
        if (!validJoinCode(options.code)) {
            error = "--code needs the match's join code: 1 to 32 letters and digits";
            return false;
        }
        // A match over the network is one match: no swap, no replay, at most one map. The joiner
        // brings neither map nor save, since the host supplies the match.
        if (options.swap || options.allMaps || options.maps.size() > 1 || !options.replayPath.empty() ||
            (joining && (mapsGiven || !options.loadPath.empty()))) {
            error = "a match over the network is one match: the host gives one --map or --load, the joiner neither";
            return false;
        }
        if (hosting && options.loadPath.empty() && options.maps.empty()) {
            error = "nothing to host: give --map NAME or --load SAVEFILE";
            return false;
        }
        return true;
    }
    // A replay brings its own start position and players, so no option that picks or writes a
    // match may come with it.
    if (!options.replayPath.empty()) {
        if (mapsGiven || !options.loadPath.empty() || options.swap || !options.recordPath.empty() ||
            !options.saveFinalPath.empty()) {
            error = "--replay plays the recorded match alone: it takes no --map, --all-maps, --load, --swap, "
                    "--record or --save-final";
            return false;
        }
        return true;
    }
    if (!options.loadPath.empty() && mapsGiven) {
        error = "--load plays the saved match: it takes no --map or --all-maps";
        return false;
    }
    // At least one source of matches must be given: a map, all maps or a save.
    if (options.loadPath.empty() && !mapsGiven) {
        error = "nothing to play: give --map NAME, --all-maps or --load SAVEFILE";
        return false;
    }
    if (options.swap && !options.loadPath.empty()) {
        error = "--swap plays new matches: it takes no --load";
        return false;
    }
    if (!options.saveFinalPath.empty() && (options.allMaps || options.maps.size() > 1 || options.swap)) {
        error = "--save-final writes one match: give one --map or --load";
        return false;
    }
    if (!options.recordPath.empty() && (options.allMaps || options.maps.size() > 1 || options.swap)) {
        error = "--record writes the replay of one match: give one --map or --load";
        return false;
    }
    // The game loads no save or replay with a sparring partner in it.
    if ((!options.saveFinalPath.empty() || !options.recordPath.empty()) &&
        (sparringPartner(options.players[0]) || sparringPartner(options.players[1]))) {
        error = "--save-final and --record write a match the game can load: the sparring partners play only here";
        return false;
    }
    // Requires a scripted seat and --plan together. For example, --players scripted,computer
    // without --plan is refused, and so is --plan with computer,computer.
    const bool scripted = options.players[0] == Scripted || options.players[1] == Scripted;
    if (scripted != !options.plan.empty()) {
        error = scripted ? "a scripted seat plays the plan given with --plan" : "--plan is for a scripted seat";
        return false;
    }
    return true;
}

// vortmark-server: the match server. Players' games connect out to it over TLS; it referees
// every match with the game's own rules and keeps them in SQLite in its data folder. One line on
// stderr for each thing that happens; SIGTERM or SIGINT stops it cleanly.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "data/rule_tables.h"
#include "platform/game_folders.h"
#include "server/match_server.h"
#include "session/server_protocol.h"

namespace {

// The text goes to stdout with exit 0 for --help, and to stderr after the error line, with exit 2,
// for any bad argument.
constexpr const char* kUsage = R"(usage: vortmark-server [options]
  --listen ADDRESS:PORT     where to take connections (default 0.0.0.0:47200; port 0: any free one,
                            told on stderr)
  --data DIR                the server's database, certificate and key (default server/)
  --game DIR                the game folder whose gamedata/ holds the rule tables (default: the
                            installed game's, else game/)
  --connections N           connections at once, in all (default 25000)
  --per-address N           connections at once from one address (default 32)
  --logins-per-minute N     logins from one address a minute (default 30)
  --opens-per-minute N      matches opened from one address a minute (default 10)
  --waiting-per-player N    matches a player may have open with nobody joined yet (default 10)
  --messages-per-second N   messages from one connection a second (default 200)
  --handshake SECONDS       from connecting to logged in (default 10)
  --silent SECONDS          a connection that says nothing this long is closed (default 30)
  --day-seconds SECONDS     the length of a correspondence day (default 86400)
)";

// Accepts only when the whole string is one number above zero: "2.5" passes, "10s" fails because
// parsing stops at the 's', and "0", "-3" and "" fail.
bool number(const std::string& text, double& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value > 0;
}

// Reads the arguments as option and value pairs and stops at the first problem, with error set;
// options read before it stay in options. --help exits at once, even if later arguments are bad.
bool parse(const std::vector<std::string>& args, ServerOptions& options, std::string& gameDir, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            std::exit(0);
        }
        // This check runs before the option's name is matched, so a trailing flag with no value,
        // known or not, gets this combined message.
        if (i + 1 >= args.size()) {
            error = "unknown option or missing value: " + a;
            return false;
        }
        const std::string& v = args[++i];
        double n = 0;
        ServerLimits& l = options.limits;
        if (a == "--listen") {
            int port = 0;
            const size_t colon = v.rfind(':');
            const std::string digits = colon == std::string::npos ? "" : v.substr(colon + 1);
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
            if (colon == std::string::npos || colon == 0 || digits.empty() || ec != std::errc() ||
                end != digits.data() + digits.size() || port < 0 || port > 65535) {
                error = "--listen wants ADDRESS:PORT, not " + v;
                return false;
            }
            options.address = v.substr(0, colon);
            options.port = port;
        } else if (a == "--data") {
            options.dataFolder = v;
        } else if (a == "--game") {
            gameDir = v;
        } else if (!number(v, n)) {
            error = a == "--connections" || a == "--per-address" || a == "--logins-per-minute" ||
                            a == "--opens-per-minute" || a == "--waiting-per-player" || a == "--messages-per-second" ||
                            a == "--handshake" || a == "--silent" || a == "--day-seconds"
                        ? a + " wants a number above 0, not " + v
                        : "unknown option: " + a;
            return false;
        } else if (a == "--connections") l.connectionsMost = static_cast<size_t>(n);
        else if (a == "--per-address") l.connectionsPerAddress = static_cast<size_t>(n);
        else if (a == "--logins-per-minute") l.loginsPerMinute = static_cast<int>(n);
        else if (a == "--opens-per-minute") l.opensPerMinute = static_cast<int>(n);
        else if (a == "--waiting-per-player") l.waitingPerPlayer = static_cast<int>(n);
        else if (a == "--messages-per-second") l.messagesPerSecond = n;
        else if (a == "--handshake") l.handshakeSeconds = n;
        else if (a == "--silent") l.silentSeconds = n;
        else if (a == "--day-seconds") l.daySeconds = n;
        else {
            error = "unknown option: " + a;
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ServerOptions options;
    // Set before parsing, so a --listen value replaces it.
    options.port = kServerDefaultPort;
    std::string gameDir, error;
    if (!parse(std::vector<std::string>(argv + 1, argv + argc), options, gameDir, error)) {
        std::cerr << "vortmark-server: " << error << "\n" << kUsage;
        return 2;
    }
    std::string tablesFolder;
    // The tables folder comes from --game first, then from the installed game's shipped folder,
    // and last from game/gamedata under the working directory.
    if (!gameDir.empty()) {
        tablesFolder = gameDir + "/gamedata";
    } else if (const GameFolders installed = foldersForProgram(runningProgramFolder(), playerEnvironment());
               installed.installed) {
        tablesFolder = pathIn(installed.shipped, "gamedata");
    } else {
        tablesFolder = "game/gamedata";
    }
    UnitTypeTable unitTypes;
    TerrainTable terrainTypes;
    std::vector<TableProblem> problems;
    // Any status but Ok stops before the server starts, and each problem is listed as file:line:
    // text.
    if (readTables(tablesFolder, unitTypes, terrainTypes, problems) != TableStatus::Ok) {
        std::cerr << "vortmark-server: the rule tables in " << tablesFolder << " cannot be read";
        for (const TableProblem& p : problems) std::cerr << "\n  " << p.file << ":" << p.line << ": " << p.problem;
        std::cerr << "\n";
        return 2;
    }
    // The server's status becomes the exit status, and the error is printed only when the status
    // is nonzero.
    const int status = runMatchServer(options, unitTypes, terrainTypes, error);
    if (status != 0) std::cerr << "vortmark-server: " << error << "\n";
    return status;
}

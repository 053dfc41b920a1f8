/*
 * Trust on first use for match servers: the list is read whole, and the first line naming the
 * server decides whether the fingerprint is known or has changed. A server not in the list is
 * appended and the whole file rewritten.
 */
#include "session/known_servers.h"

#include <sstream>

#include "config/atomic_file.h"
#include "platform/catalog.h"
#include "platform/game_folders.h"
#include "platform/whole_file.h"

std::string knownServersPath() { return pathIn(gameFolders().saves, "known_servers.txt"); }

ServerTrust trustServer(const std::string& listPath, const std::string& server, const std::string& fingerprint,
                        std::string& error) {
    std::string text;
    readFileBytes(listPath, text);  // none yet is an empty list
    // 1u << 20 is 1048576 bytes; a list larger than that is refused rather than parsed.
    if (text.size() > (1u << 20)) {
        error = trFormat("%s が大きすぎます", listPath.c_str());
        return ServerTrust::Failed;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name, known;
        // Lines with fewer than two words, or naming another server, are skipped, and words after
        // the fingerprint are ignored. Only the first matching line counts.
        if (!(words >> name >> known) || name != server) continue;
        if (known == fingerprint) return ServerTrust::Known;
        error = trFormat("サーバー %s の証明書が前回と違います。別のサーバーが成りすましているおそれがあるので接続しません"
                         "（本当に変わったのなら %s からその行を消してください）",
                         server.c_str(), listPath.c_str());
        return ServerTrust::Changed;
    }
    // If the file does not end in a newline, one is added so the new entry starts its own line.
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += server + " " + fingerprint + "\n";
    if (!replaceFileContents(listPath, text)) {
        error = trFormat("%s を書けません", listPath.c_str());
        return ServerTrust::Failed;
    }
    return ServerTrust::New;
}

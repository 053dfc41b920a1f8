// What a match server keeps: its players (a name and the public key that took it, a rating), its
// matches (the terms they were opened with, the seats, the record line by line, how they ended).
// The server sees it through this one interface, so a shared database (PostgreSQL, say) can take
// the embedded one's place when several server processes serve one ladder; sqlite_store.cpp is
// the one there is.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct StoredPlayer {
    int64_t id = 0;
    std::string name;
    std::string publicKey;  // hex
    double rating = 0;
    int games = 0;
};

enum class StoredState { Waiting = 0, Playing = 1, Over = 2 };

struct StoredMatch {
    int64_t id = 0;
    std::string code;
    bool listed = false;
    bool rated = false;
    int days = 0;               // 0 live; else each side's time to move
    std::string header;         // the replay header it was opened with
    std::array<int64_t, 2> seats{0, 0};
    std::array<int, 2> seatTypes{0, 0};
    StoredState state = StoredState::Waiting;
    int winner = -1;
    std::string why;            // how it ended: "rules" or "time"
    int64_t deadline = 0;       // unix seconds by which the side to move must have ended its turn; 0 none
    int64_t opened = 0;         // unix seconds
    int items = 0;              // record lines kept
    int day = 1;                // the day and the side to move, for a player's list of matches
    int sideToMove = 0;
};

// Where a match stands after a command: its clock and whose turn on which day.
struct MatchProgress {
    int64_t deadline = 0;
    int day = 1;
    int sideToMove = 0;
};

// A player's standing after a rated match.
struct RatingChange {
    int64_t player = 0;
    double rating = 0;
    int games = 0;
};

struct MatchStore {
    virtual ~MatchStore() = default;
    virtual bool playerByName(const std::string& name, StoredPlayer& player) = 0;
    virtual bool playerByKey(const std::string& publicKey, StoredPlayer& player) = 0;
    virtual bool playerById(int64_t id, StoredPlayer& player) = 0;
    // Sets player.id. False when the name or key is taken (or the store fails).
    virtual bool addPlayer(StoredPlayer& player) = 0;
    // Sets match.id. False when the code is taken (or the store fails).
    virtual bool addMatch(StoredMatch& match) = 0;
    virtual bool matchByCode(const std::string& code, StoredMatch& match) = 0;
    // The second seat taken: the match is under way.
    virtual bool seatPlayer(int64_t match, int side, int64_t player, int type, int64_t deadline) = 0;
    // Record lines from item number first on, and where the match now stands, in one transaction:
    // a server killed while writing them keeps all of them or none.
    virtual bool appendLines(int64_t match, int first, const std::vector<std::string>& lines,
                             const MatchProgress& progress) = 0;
    virtual bool matchLines(int64_t match, std::vector<std::string>& lines) = 0;
    // The end and the ratings it changed, in one transaction.
    virtual bool endMatch(int64_t match, int winner, const std::string& why, const std::vector<RatingChange>& ratings) = 0;
    virtual std::vector<StoredMatch> listedWaiting(int most) = 0;
    virtual std::vector<StoredPlayer> ladder(int most) = 0;
    virtual std::vector<StoredMatch> matchesOf(int64_t player, int most) = 0;
    // Matches under way whose side to move has let its time run out by now.
    virtual std::vector<StoredMatch> pastDeadline(int64_t now, int most) = 0;
    virtual std::string lastError() = 0;
};

// The embedded store: one SQLite file in the data folder, written ahead (WAL), each change its own
// transaction. Null with the reason when it cannot be opened or is not ours.
std::unique_ptr<MatchStore> openSqliteStore(const std::string& path, std::string& error);

/*
 * Implements MatchStore on one SQLite connection: openSqliteStore opens the file, sets exclusive
 * locking and WAL, and creates the tables, and SqliteStore then answers each call with a single
 * statement or, for appendLines and endMatch, an explicit transaction. Statement wraps a prepared
 * statement for the length of one call; the statements appendLines runs on every command are
 * prepared once and kept in SqliteStore::kept, and the wrapper resets rather than finalizes those.
 * Rows become StoredPlayer and StoredMatch by column position, so kMatchColumns and matchRow must
 * list the same columns in the same order.
 */
#include "server/match_store.h"

#include <sqlite3.h>

#include <unordered_map>

namespace {

// Every statement uses IF NOT EXISTS, so opening an existing file changes nothing; lines is keyed
// by (match, seq), so a record line written twice at one seq fails its insert rather than
// duplicating.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, public_key TEXT NOT NULL UNIQUE,
  rating REAL NOT NULL, games INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS matches (
  id INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE, listed INTEGER NOT NULL, rated INTEGER NOT NULL,
  days INTEGER NOT NULL, header TEXT NOT NULL, seat0 INTEGER NOT NULL, seat1 INTEGER NOT NULL DEFAULT 0,
  type0 INTEGER NOT NULL, type1 INTEGER NOT NULL DEFAULT 0, state INTEGER NOT NULL, winner INTEGER NOT NULL DEFAULT -1,
  why TEXT NOT NULL DEFAULT '', deadline INTEGER NOT NULL DEFAULT 0, opened INTEGER NOT NULL,
  items INTEGER NOT NULL DEFAULT 0, day INTEGER NOT NULL DEFAULT 1, to_move INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS matches_waiting ON matches(state, listed);
CREATE INDEX IF NOT EXISTS matches_deadline ON matches(state, deadline);
CREATE INDEX IF NOT EXISTS matches_seat0 ON matches(seat0);
CREATE INDEX IF NOT EXISTS matches_seat1 ON matches(seat1);
CREATE TABLE IF NOT EXISTS lines (
  match INTEGER NOT NULL, seq INTEGER NOT NULL, line TEXT NOT NULL, PRIMARY KEY (match, seq)) WITHOUT ROWID;
)";

// The order here is the index order matchRow reads: id at 0 through to_move at 17.
constexpr const char* kMatchColumns =
    "id, code, listed, rated, days, header, seat0, seat1, type0, type1, state, winner, why, deadline, opened, items, day, "
    "to_move";

// A statement made for one use, or one of the store's kept ones (reset and unbound afterwards).
struct Statement {
    // Stays null when preparing fails; ok() reports that, and every reading or stepping path
    // checks it.
    sqlite3_stmt* s = nullptr;
    // Marks a statement owned by SqliteStore::kept, which the destructor resets for its next use
    // instead of finalizing.
    bool kept = false;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    explicit Statement(sqlite3_stmt* keptStatement) : s(keptStatement), kept(true) {}
    ~Statement() {
        if (!kept) {
            sqlite3_finalize(s);
        } else if (s) {
            // Reset and cleared, so the next use of the same kept statement starts afresh with no
            // values left over from this call.
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return s != nullptr; }
    void bind(int i, int64_t v) { sqlite3_bind_int64(s, i, v); }
    void bind(int i, double v) { sqlite3_bind_double(s, i, v); }
    // SQLITE_TRANSIENT makes SQLite copy the text, so the bound string need not outlive the
    // statement.
    void bind(int i, const std::string& v) { sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); }
    int step() { return sqlite3_step(s); }
    int64_t integer(int i) { return sqlite3_column_int64(s, i); }
    double real(int i) { return sqlite3_column_double(s, i); }
    std::string text(int i) {
        const unsigned char* t = sqlite3_column_text(s, i);
        // A NULL column gives an empty string; the length comes from sqlite3_column_bytes, so an
        // embedded zero byte does not cut the text short.
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, i))) : "";
    }
};

// Reads the five columns in the order id, name, public_key, rating, games that every player query
// selects.
StoredPlayer playerRow(Statement& q) {
    StoredPlayer p;
    p.id = q.integer(0);
    p.name = q.text(1);
    p.publicKey = q.text(2);
    p.rating = q.real(3);
    p.games = static_cast<int>(q.integer(4));
    return p;
}

StoredMatch matchRow(Statement& q) {
    StoredMatch m;
    m.id = q.integer(0);
    m.code = q.text(1);
    m.listed = q.integer(2) != 0;
    m.rated = q.integer(3) != 0;
    m.days = static_cast<int>(q.integer(4));
    m.header = q.text(5);
    m.seats = {q.integer(6), q.integer(7)};
    m.seatTypes = {static_cast<int>(q.integer(8)), static_cast<int>(q.integer(9))};
    // Cast straight to StoredState: the schema stores the enum's own values 0, 1 and 2.
    m.state = static_cast<StoredState>(q.integer(10));
    m.winner = static_cast<int>(q.integer(11));
    m.why = q.text(12);
    m.deadline = q.integer(13);
    m.opened = q.integer(14);
    m.items = static_cast<int>(q.integer(15));
    m.day = static_cast<int>(q.integer(16));
    m.sideToMove = static_cast<int>(q.integer(17));
    return m;
}

struct SqliteStore final : MatchStore {
    sqlite3* db = nullptr;
    std::string error;
    // The statements of every command, parsed once.
    std::unordered_map<const char*, sqlite3_stmt*> kept;

    ~SqliteStore() override {
        for (auto& k : kept) sqlite3_finalize(k.second);
        sqlite3_close(db);
    }

    // Prepares on the first request and returns the same statement afterwards; if preparing fails,
    // null stays in the map and the next request tries again.
    sqlite3_stmt* keptStatement(const char* sql) {
        sqlite3_stmt*& s = kept[sql];
        if (!s) sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        return s;
    }

    bool exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        error = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return false;
    }
    // For statements that must finish without rows: a failed prepare or any step result other than
    // SQLITE_DONE records the connection's last error and returns false.
    bool done(Statement& q) {
        if (q.ok() && q.step() == SQLITE_DONE) return true;
        error = sqlite3_errmsg(db);
        return false;
    }

    // where is pasted into the SQL and must be a fixed condition with one parameter, bound to
    // value; no matching player returns false without touching error.
    bool onePlayer(const char* where, const std::string& value, StoredPlayer& player) {
        const std::string sql = std::string("SELECT id, name, public_key, rating, games FROM players WHERE ") + where;
        Statement q(db, sql.c_str());
        q.bind(1, value);
        if (!q.ok() || q.step() != SQLITE_ROW) return false;
        player = playerRow(q);
        return true;
    }
    bool playerByName(const std::string& name, StoredPlayer& player) override { return onePlayer("name = ?", name, player); }
    bool playerByKey(const std::string& key, StoredPlayer& player) override { return onePlayer("public_key = ?", key, player); }
    bool playerById(int64_t id, StoredPlayer& player) override {
        Statement q(db, "SELECT id, name, public_key, rating, games FROM players WHERE id = ?");
        q.bind(1, id);
        if (!q.ok() || q.step() != SQLITE_ROW) return false;
        player = playerRow(q);
        return true;
    }
    // A name or key already used breaks a UNIQUE constraint, so the insert fails with SQLite's
    // message; otherwise the new row id goes into player.id.
    bool addPlayer(StoredPlayer& player) override {
        Statement q(db, "INSERT INTO players (name, public_key, rating, games) VALUES (?, ?, ?, ?)");
        q.bind(1, player.name);
        q.bind(2, player.publicKey);
        q.bind(3, player.rating);
        q.bind(4, static_cast<int64_t>(player.games));
        if (!done(q)) return false;
        player.id = sqlite3_last_insert_rowid(db);
        return true;
    }
    // Only the opening terms and seat 0 are written; seat1, type1, winner, why, deadline, items,
    // day and to_move take their schema defaults until seatPlayer, appendLines and endMatch fill
    // them.
    bool addMatch(StoredMatch& m) override {
        Statement q(db,
                    "INSERT INTO matches (code, listed, rated, days, header, seat0, type0, state, opened) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        q.bind(1, m.code);
        q.bind(2, static_cast<int64_t>(m.listed));
        q.bind(3, static_cast<int64_t>(m.rated));
        q.bind(4, static_cast<int64_t>(m.days));
        q.bind(5, m.header);
        q.bind(6, m.seats[0]);
        q.bind(7, static_cast<int64_t>(m.seatTypes[0]));
        q.bind(8, static_cast<int64_t>(m.state));
        q.bind(9, m.opened);
        if (!done(q)) return false;
        m.id = sqlite3_last_insert_rowid(db);
        return true;
    }
    bool matchByCode(const std::string& code, StoredMatch& m) override {
        const std::string sql = std::string("SELECT ") + kMatchColumns + " FROM matches WHERE code = ?";
        Statement q(db, sql.c_str());
        q.bind(1, code);
        if (!q.ok() || q.step() != SQLITE_ROW) return false;
        m = matchRow(q);
        return true;
    }
    bool seatPlayer(int64_t match, int side, int64_t player, int type, int64_t deadline) override {
        // Fills the joining seat and moves the match to Playing (state 1) with its first deadline
        // in one UPDATE; any side other than 0 means seat 1.
        const std::string sql = side == 0 ? "UPDATE matches SET seat0 = ?, type0 = ?, state = 1, deadline = ? WHERE id = ?"
                                          : "UPDATE matches SET seat1 = ?, type1 = ?, state = 1, deadline = ? WHERE id = ?";
        Statement q(db, sql.c_str());
        q.bind(1, player);
        q.bind(2, static_cast<int64_t>(type));
        q.bind(3, deadline);
        q.bind(4, match);
        return done(q);
    }
    bool appendLines(int64_t match, int first, const std::vector<std::string>& lines,
                     const MatchProgress& progress) override {
        {
            // BEGIN IMMEDIATE takes the write lock at once, so no statement below can be refused
            // it midway; the braces end this Statement, resetting BEGIN before the inserts run.
            Statement begin(keptStatement("BEGIN IMMEDIATE"));
            if (!done(begin)) return false;
        }
        bool ok = true;
        {
            for (size_t i = 0; ok && i < lines.size(); ++i) {
                // Line i goes in at seq first + i: first 12 with three lines writes seq 12, 13 and
                // 14, and the update below sets items to 15.
                Statement q(keptStatement("INSERT INTO lines (match, seq, line) VALUES (?, ?, ?)"));
                q.bind(1, match);
                q.bind(2, static_cast<int64_t>(first) + static_cast<int64_t>(i));
                q.bind(3, lines[i]);
                ok = done(q);
            }
            Statement u(keptStatement("UPDATE matches SET items = ?, deadline = ?, day = ?, to_move = ? WHERE id = ?"));
            u.bind(1, static_cast<int64_t>(first) + static_cast<int64_t>(lines.size()));
            u.bind(2, progress.deadline);
            u.bind(3, static_cast<int64_t>(progress.day));
            u.bind(4, static_cast<int64_t>(progress.sideToMove));
            u.bind(5, match);
            // A failed insert, such as a seq already taken, skips the update and reaches the
            // rollback, so neither the lines nor the progress change.
            ok = ok && done(u);
        }
        if (!ok) {
            // Rolling back undoes any lines inserted before the failure.
            exec("ROLLBACK");
            return false;
        }
        Statement commit(keptStatement("COMMIT"));
        return done(commit);
    }
    bool matchLines(int64_t match, std::vector<std::string>& lines) override {
        Statement q(db, "SELECT line FROM lines WHERE match = ? ORDER BY seq");
        q.bind(1, match);
        if (!q.ok()) return false;
        lines.clear();
        int r;
        while ((r = q.step()) == SQLITE_ROW) lines.push_back(q.text(0));
        return r == SQLITE_DONE;
    }
    bool endMatch(int64_t match, int winner, const std::string& why, const std::vector<RatingChange>& ratings) override {
        // The match's end and every rating change commit together or not at all; state 2 and
        // deadline 0 both keep pastDeadline from finding the match again.
        if (!exec("BEGIN IMMEDIATE")) return false;
        bool ok;
        {
            Statement q(db, "UPDATE matches SET state = 2, winner = ?, why = ?, deadline = 0 WHERE id = ?");
            q.bind(1, static_cast<int64_t>(winner));
            q.bind(2, why);
            q.bind(3, match);
            ok = done(q);
            for (const RatingChange& r : ratings) {
                Statement u(db, "UPDATE players SET rating = ?, games = ? WHERE id = ?");
                u.bind(1, r.rating);
                u.bind(2, static_cast<int64_t>(r.games));
                u.bind(3, r.player);
                ok = ok && done(u);
            }
        }
        if (!ok) {
            exec("ROLLBACK");
            return false;
        }
        return exec("COMMIT");
    }
    // where is pasted into the SQL and must hold exactly two parameters, bound from a and b, ahead
    // of the LIMIT, which becomes parameter 3; a failed prepare gives an empty list.
    std::vector<StoredMatch> matches(const std::string& where, int64_t a, int64_t b, int most) {
        const std::string sql = std::string("SELECT ") + kMatchColumns + " FROM matches WHERE " + where + " LIMIT ?";
        Statement q(db, sql.c_str());
        q.bind(1, a);
        q.bind(2, b);
        q.bind(3, static_cast<int64_t>(most));
        std::vector<StoredMatch> found;
        while (q.ok() && q.step() == SQLITE_ROW) found.push_back(matchRow(q));
        return found;
    }
    std::vector<StoredMatch> listedWaiting(int most) override {
        // Waiting (0) and listed (1), newest first.
        return matches("state = ? AND listed = ? ORDER BY opened DESC", 0, 1, most);
    }
    std::vector<StoredMatch> matchesOf(int64_t player, int most) override {
        // ?1 and ?2 both take the player; ordering by state puts Waiting before Playing before
        // Over, newest first within each.
        return matches("(seat0 = ?1 OR seat1 = ?2) ORDER BY state, opened DESC", player, player, most);
    }
    std::vector<StoredMatch> pastDeadline(int64_t now, int most) override {
        // deadline > 0 leaves out matches with no clock (deadline 0); the longest overdue come
        // first.
        return matches("state = 1 AND deadline > ? AND deadline <= ? ORDER BY deadline", 0, now, most);
    }
    std::vector<StoredPlayer> ladder(int most) override {
        // Only players with games above zero appear, highest rating first and ties by name.
        Statement q(db, "SELECT id, name, public_key, rating, games FROM players WHERE games > 0 "
                        "ORDER BY rating DESC, name LIMIT ?");
        q.bind(1, static_cast<int64_t>(most));
        std::vector<StoredPlayer> found;
        while (q.ok() && q.step() == SQLITE_ROW) found.push_back(playerRow(q));
        return found;
    }
    std::string lastError() override { return error; }
};

}  // namespace

std::unique_ptr<MatchStore> openSqliteStore(const std::string& path, std::string& error) {
    auto store = std::make_unique<SqliteStore>();
    // NOMUTEX drops SQLite's own serializing of the connection, so the store must be used from one
    // thread at a time; a failed open can still leave a handle, which the store's destructor
    // closes on return.
    if (sqlite3_open_v2(path.c_str(), &store->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        error = "cannot open " + path + ": " + (store->db ? sqlite3_errmsg(store->db) : "out of memory");
        return nullptr;
    }
    // A statement meeting a lock held elsewhere retries for up to two seconds before failing as
    // busy.
    sqlite3_busy_timeout(store->db, 2000);
    // Written ahead and synced at checkpoints: a killed process loses nothing committed (only a
    // power cut may lose the last transactions, never the file).
    // The server is the database's one user: held exclusively, a transaction takes no file locks
    // (and a second server started on the same folder is refused instead of writing beside it).
    if (!store->exec("PRAGMA locking_mode = EXCLUSIVE") || !store->exec("PRAGMA journal_mode = WAL") ||
        !store->exec("PRAGMA synchronous = NORMAL") ||
        !store->exec(kSchema)) {
        error = "cannot use " + path + ": " + store->error;
        return nullptr;
    }
    return store;
}

// The match server's parts, each on its own: the words of its protocol, a player's key file, the
// certificates a machine remembers, the ratings, the store, and the referee that plays a match by
// the rules alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/temp_folder.h"
#include "data/rule_tables.h"
#include "rules/state_hash.h"
#include "server/match_store.h"
#include "server/rating.h"
#include "session/identity.h"
#include "session/known_servers.h"
#include "session/referee.h"
#include "session/replay_recorder.h"
#include "session/server_lobby.h"
#include "session/server_protocol.h"

namespace {

// Key and signature of 64 and 128 lowercase hex characters, the shape the login rows accept; the
// "a short key" and "capital hex" rows each vary only one of these.
const std::string kKey(64, 'a');
const std::string kSignature(128, 'b');

// Each row pairs one parser with a body and whether that parser must accept it, so one loop checks
// all five message kinds.
TEST(ServerProtocol, EachBodyReadsOnlyWhenItIsExactlyOne) {
    struct Row {
        const char* what;
        bool (*read)(const std::string&);
        std::string body;
        bool reads;
    };
    // Each lambda captures nothing, so it converts to the plain function pointer in Row; the
    // parsed values are dropped and only acceptance is checked.
    auto login = [](const std::string& b) { LoginWords w; return parseLogin(b, w); };
    auto open = [](const std::string& b) { MatchTerms t; std::string h; return parseOpen(b, t, h); };
    auto join = [](const std::string& b) { JoinWords j; return parseJoin(b, j); };
    auto hello = [](const std::string& b) { ServerHello h; return parseServerHello(b, h); };
    auto over = [](const std::string& b) { int w; OverWhy y; return parseOver(b, w, y); };
    // From these rows: a name may be UTF-8 beyond ASCII but not torn, must hold no tab and must be
    // under 25 bytes; days 3 is accepted and 8 refused; player type 1 is refused in an open while
    // 0 and 2 pass; a code is eight characters or "-"; an open needs a line end before its header;
    // a join refuses type 3 and a dash in the code.
    const std::vector<Row> rows = {
        {"a login", login, "alice " + kKey + " " + kSignature, true},
        {"a Japanese name", login, "アリス " + kKey + " " + kSignature, true},
        {"a name with a tab", login, "al\tice " + kKey + " " + kSignature, false},
        {"a name of 25 bytes", login, std::string(25, 'n') + " " + kKey + " " + kSignature, false},
        {"a torn UTF-8 name", login, std::string("\xe3\x82") + " " + kKey + " " + kSignature, false},
        {"a short key", login, "alice " + kKey.substr(1) + " " + kSignature, false},
        {"capital hex", login, "alice " + std::string(64, 'A') + " " + kSignature, false},
        {"an extra word", login, "alice " + kKey + " " + kSignature + " x", false},
        {"an open", open, "open public 3 rated 2 ABCDEFGH\nheader", true},
        {"a live open with a drawn code", open, "open private live unrated 0 -\n", true},
        {"eight days to move", open, "open public 8 rated 2 -\n", false},
        {"the original computer", open, "open public live rated 1 -\n", false},
        {"a code shorter than eight", open, "open private live rated 0 ABC\n", false},
        {"no line end", open, "open private live rated 0 -", false},
        {"a join", join, "ABCDEFGH 2", true},
        {"a join with a sparring partner", join, "ABCDEFGH 3", false},
        {"a join with a dash", join, "ABCD-EFGH 0", false},
        {"a greeting", hello, "vortmark-server 1 0123456789abcdef " + kKey, true},
        {"a greeting of another program", hello, "vortmark-net 1 0123456789abcdef " + kKey, false},
        {"an end by the clock", over, "1 time", true},
        {"an end of a third side", over, "2 rules", false},
    };
    // Because every row shares one EXPECT, the label and body are streamed so a failure names its
    // row.
    for (const Row& row : rows) EXPECT_EQ(row.read(row.body), row.reads) << row.what << ": " << row.body;
}

// A round trip: the body openBody writes must give back every field and the header byte for byte,
// and hexBytes must undo hexText.
TEST(ServerProtocol, WhatIsWrittenReadsBackTheSame) {
    // Field order, as the checks below read them: listed, days, rated, playerType, code.
    const MatchTerms terms{true, 7, true, StrongComputer, "CODE2345"};
    MatchTerms read;
    std::string header;
    ASSERT_TRUE(parseOpen(openBody(terms, "vortmark-replay 1\n"), read, header));
    EXPECT_EQ(read.listed, terms.listed);
    EXPECT_EQ(read.days, terms.days);
    EXPECT_EQ(read.rated, terms.rated);
    EXPECT_EQ(read.playerType, terms.playerType);
    EXPECT_EQ(read.code, terms.code);
    EXPECT_EQ(header, "vortmark-replay 1\n");
    // 0x00, 0x7f and 0xff cover the lowest byte, the top of signed char and the highest byte.
    // Building the strings with an explicit length keeps the leading zero byte in the comparison.
    unsigned char bytes[3] = {0x00, 0x7f, 0xff};
    unsigned char back[3] = {};
    ASSERT_TRUE(hexBytes(hexText(bytes, 3), back, 3));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back), 3), std::string(reinterpret_cast<char*>(bytes), 3));
}

// The second load returns the same public key, which shows the file is read back rather than made
// anew.
TEST(PlayerIdentity, MadeOnceReadableByItsOwnerAloneAndSignsWhatItsKeyVerifies) {
    TempFolder folder;
    const std::string path = folder.file("identity.txt");
    Identity made, again;
    std::string error;
    ASSERT_TRUE(loadOrMakeIdentity(path, made, error)) << error;
    struct stat info{};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // Masking with 0777 keeps only the permission bits: owner read and write, nothing for group or
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_TRUE(loadOrMakeIdentity(path, again, error)) << error;
    EXPECT_EQ(publicKeyText(again), publicKeyText(made));
    const std::string signature = signText(made, "vortmark-login abc alice");
    EXPECT_TRUE(signedBy(publicKeyText(made), "vortmark-login abc alice", signature));
    // A signature holds only for the exact text and the exact key. Changing one word of the text,
    // or checking against another identity's key, both fail.
    EXPECT_FALSE(signedBy(publicKeyText(made), "vortmark-login abc mallory", signature));
    Identity other;
    ASSERT_TRUE(loadOrMakeIdentity(folder.file("other.txt"), other, error));
    EXPECT_FALSE(signedBy(publicKeyText(other), "vortmark-login abc alice", signature));
}

// Two refusals. First, permissions wider than 0600, with an error that contains "chmod 600".
// Second, a public key line that no longer matches the secret key.
TEST(PlayerIdentity, AKeyFileOthersCanReadOrThatIsDamagedIsRefused) {
    TempFolder folder;
    const std::string path = folder.file("identity.txt");
    Identity identity;
    std::string error;
    ASSERT_TRUE(loadOrMakeIdentity(path, identity, error));
    chmod(path.c_str(), 0644);
    EXPECT_FALSE(loadOrMakeIdentity(path, identity, error));
    EXPECT_NE(error.find("chmod 600"), std::string::npos) << error;
    // A secret key whose public half is another's.
    std::string text = readWholeFile(path);
    // Toggles the first character after "public " between '0' and '1'. The stored public key then
    // differs by one hex digit from the secret key's own. Permissions are set back to 0600 before
    // the load, so only the mismatch can cause the refusal.
    text[text.find("public ") + 7] = text[text.find("public ") + 7] == '0' ? '1' : '0';
    writeWholeFile(path, text);
    chmod(path.c_str(), 0600);
    EXPECT_FALSE(loadOrMakeIdentity(path, identity, error));
}

// Entries are keyed by host:port. A new port is a separate New entry, and a different certificate
// on a known address reads Changed, with the address named in error.
TEST(KnownServers, AServerIsTrustedOnFirstUseAndAChangedCertificateRefused) {
    TempFolder folder;
    const std::string list = folder.file("known_servers.txt");
    std::string error;
    EXPECT_EQ(trustServer(list, "example.org:47200", std::string(64, '1'), error), ServerTrust::New);
    EXPECT_EQ(trustServer(list, "example.org:47200", std::string(64, '1'), error), ServerTrust::Known);
    EXPECT_EQ(trustServer(list, "example.org:47201", std::string(64, '2'), error), ServerTrust::New);
    EXPECT_EQ(trustServer(list, "example.org:47200", std::string(64, '2'), error), ServerTrust::Changed);
    EXPECT_NE(error.find("example.org:47200"), std::string::npos);
    // Refused, the remembered certificate stays.
    EXPECT_EQ(trustServer(list, "example.org:47200", std::string(64, '1'), error), ServerTrust::Known);
}

// A 400-point gap gives 1/(1+10^(-400/400)) = 1/1.1 = 10/11 under the Elo expectation.
TEST(Ratings, EloMovesByWhatTheRatingsDidNotExpect) {
    EXPECT_DOUBLE_EQ(expectedScore(1500, 1500), 0.5);
    EXPECT_NEAR(expectedScore(1900, 1500), 10.0 / 11.0, 1e-12);
    // New players: K 40. Equal ratings, a win is worth 20.
    EXPECT_DOUBLE_EQ(ratingAfter(1500, 1500, 1, 0), 1520);
    EXPECT_DOUBLE_EQ(ratingAfter(1500, 1500, 0, 0), 1480);
    // After twenty matches K is 20; the favourite gains little for the expected win.
    EXPECT_NEAR(ratingAfter(1900, 1500, 1, 20), 1900 + 20.0 / 11.0, 1e-9);
    EXPECT_NEAR(ratingAfter(1500, 1900, 1, 20), 1500 + 200.0 / 11.0, 1e-9);
}

// The block below writes through one store, whose lifetime ends at the closing brace. A second
// store opened on the same file must then read everything back.
TEST(SqliteStore, KeepsPlayersMatchesAndLinesAcrossOpenings) {
    TempFolder folder;
    const std::string path = folder.file("store.sqlite");
    std::string error;
    int64_t matchId = 0;
    {
        std::unique_ptr<MatchStore> store = openSqliteStore(path, error);
        ASSERT_TRUE(store) << error;
        // The id is 0 before adding; addPlayer fills alice.id, which the seats and seatPlayer use
        // below. Both the name and the key must be unique.
        StoredPlayer alice{0, "alice", kKey, kFirstRating, 0};
        ASSERT_TRUE(store->addPlayer(alice));
        StoredPlayer sameName{0, "alice", std::string(64, 'c'), kFirstRating, 0};
        StoredPlayer sameKey{0, "alicia", kKey, kFirstRating, 0};
        EXPECT_FALSE(store->addPlayer(sameName));
        EXPECT_FALSE(store->addPlayer(sameKey));
        StoredMatch m;
        m.code = "ABCDEFGH";
        m.days = 3;
        m.header = "header";
        // Seat 1 is left empty as 0 until seatPlayer fills it.
        m.seats = {alice.id, 0};
        m.opened = 1;
        ASSERT_TRUE(store->addMatch(m));
        StoredMatch sameCode = m;
        EXPECT_FALSE(store->addMatch(sameCode));
        ASSERT_TRUE(store->seatPlayer(m.id, 1, alice.id + 1, StrongComputer, 5000));
        // The lines start at number 0, and the trailing values set deadline, day and side to move,
        // as read back below (9000, 1, 1).
        ASSERT_TRUE(store->appendLines(m.id, 0, {"c 1 0 end", "h 1 0 0123456789abcdef"}, {9000, 1, 1}));
        // A line with a number already kept is refused whole: the transaction keeps none of it.
        EXPECT_FALSE(store->appendLines(m.id, 1, {"c 1 1 end", "h 1 1 0123456789abcdef"}, {9999, 2, 0}));
        matchId = m.id;
    }
    std::unique_ptr<MatchStore> store = openSqliteStore(path, error);
    ASSERT_TRUE(store) << error;
    StoredMatch m;
    ASSERT_TRUE(store->matchByCode("ABCDEFGH", m));
    EXPECT_EQ(m.id, matchId);
    EXPECT_EQ(m.state, StoredState::Playing);
    EXPECT_EQ(m.seatTypes[1], StrongComputer);
    // 9000, not the 9999 of the refused append: the refused transaction left the clock fields
    // untouched too.
    EXPECT_EQ(m.deadline, 9000);
    EXPECT_EQ(m.day, 1);
    EXPECT_EQ(m.sideToMove, 1);
    std::vector<std::string> lines;
    ASSERT_TRUE(store->matchLines(m.id, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"c 1 0 end", "h 1 0 0123456789abcdef"}));
    // A deadline equal to the time given counts as past, so 8999 finds nothing and 9000 finds the
    // match.
    EXPECT_EQ(store->pastDeadline(8999, 10).size(), 0u);
    ASSERT_EQ(store->pastDeadline(9000, 10).size(), 1u);
    StoredPlayer alice;
    ASSERT_TRUE(store->playerByName("alice", alice));
    // Ends the match with side 1 winning by "time" and stores alice's new rating, 1480. The ended
    // match no longer shows as past its deadline.
    ASSERT_TRUE(store->endMatch(m.id, 1, "time", {{alice.id, 1480, 1}}));
    EXPECT_EQ(store->pastDeadline(9000, 10).size(), 0u);
    ASSERT_TRUE(store->playerByKey(kKey, alice));
    EXPECT_DOUBLE_EQ(alice.rating, 1480);
    ASSERT_EQ(store->ladder(10).size(), 1u);
    EXPECT_EQ(store->ladder(10)[0].name, "alice");
}

// Four kilobytes of 'x', with no database header. Opening must fail and leave a message in error.
TEST(SqliteStore, AFileThatIsNotADatabaseIsRefused) {
    TempFolder folder;
    writeWholeFile(folder.file("store.sqlite"), std::string(4096, 'x'));
    std::string error;
    EXPECT_FALSE(openSqliteStore(folder.file("store.sqlite"), error));
    EXPECT_FALSE(error.empty());
}

// The shipped tables, and the record of a short match of the strong computers from vortmark-sim.
struct RefereeTest : ::testing::Test {
    // Loaded once per test from the shipped gamedata, and passed to every refereeStart and
    // refereeCommand call.
    UnitTypeTable unitTypes;
    TerrainTable terrainTypes;
    TempFolder folder;
    Replay recorded;
    std::string header;

    // Runs the simulator for a three-round match between two strong computers and records it.
    // header is that record with its items and winner cleared: only the start of the match, which
    // is what refereeStart takes.
    void SetUp() override {
        std::vector<TableProblem> problems;
        ASSERT_EQ(readTables(std::string(VORTMARK_GAME_DIR) + "/gamedata", unitTypes, terrainTypes, problems),
                  TableStatus::Ok);
        const std::string record = folder.file("match.vmr");
        const std::string command = std::string(VORTMARK_SIM_PROGRAM) + " --data " + VORTMARK_GAME_DIR +
                                    " --players strong,strong --map 02_outpost --rounds 3 --record " + record +
                                    " > /dev/null";
        // std::system returns 0 only if the program ran and exited with status 0; its stdout goes
        // to /dev/null.
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::string error;
        ASSERT_TRUE(readReplayFile(record, recorded, error)) << error;
        // Works on a copy, so recorded keeps the items the referee tests must reproduce.
        Replay bare = recorded;
        bare.items.clear();
        bare.winner = -1;
        header = replayHeader(bare);
    }
};

// Only the commands are fed in. The referee's output (commands played plus the turn marks it adds)
// must equal the whole record, line for line.
TEST_F(RefereeTest, PlaysTheRecordedCommandsAndMarksEveryTurnAsTheGameDid) {
    RefereedMatch match;
    std::string error;
    ASSERT_TRUE(refereeStart(header, unitTypes, terrainTypes, match, error)) << error;
    std::vector<ReplayItem> items;
    for (const ReplayItem& item : recorded.items) {
        if (!item.isHash) {
            ASSERT_EQ(refereeCommand(match, item.side, item, unitTypes, terrainTypes, items), "");
        }
    }
    ASSERT_EQ(items.size(), recorded.items.size());
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(itemLine(items[i]), itemLine(recorded.items[i])) << i;
    // Three rounds of two sides should end at least six turns.
    EXPECT_GE(match.turnsEnded, 6u);
}

// Each refused row must return a non-empty reason, add no items, and leave the hash of map, units,
// players and side to move as it was before.
TEST_F(RefereeTest, ARefusedCommandChangesNothingAndSaysWhy) {
    RefereedMatch match;
    std::string error;
    ASSERT_TRUE(refereeStart(header, unitTypes, terrainTypes, match, error)) << error;
    const uint64_t before = matchHash(match.position.map, match.position.units, match.players, match.position.sideToMove);
    struct Row {
        const char* what;
        int side;
        std::string line;
    };
    const std::vector<Row> rows = {
        {"Blue in Red's turn", 1, "c 1 1 end"},
        {"Red's command sent by Blue", 1, "c 1 0 end"},
        {"a day ahead", 0, "c 2 0 end"},
        {"a unit Red does not have", 0, "c 1 0 move 40 wait -1 -1 1 3,3"},
        {"a buy with more funds than Red has", 0, "c 1 0 buy 7 5 1"},
    };
    for (const Row& row : rows) {
        ReplayItem item;
        ASSERT_TRUE(parseItemLine(row.line, item)) << row.line;
        // A fresh vector for each row, so items left by one row cannot be mistaken for another's.
        std::vector<ReplayItem> items;
        EXPECT_NE(refereeCommand(match, row.side, item, unitTypes, terrainTypes, items), "") << row.what;
        EXPECT_TRUE(items.empty()) << row.what;
        EXPECT_EQ(matchHash(match.position.map, match.position.units, match.players, match.position.sideToMove), before)
            << row.what;
    }
}

// Three starts that must be refused: one naming other rule tables, one with a command after the
// header, and one cut in half.
TEST_F(RefereeTest, AStartThatCannotBePlayedIsRefused) {
    RefereedMatch match;
    std::string error;
    std::string otherTables = header;
    const size_t at = otherTables.find("tables ") + 7;
    // Toggles the first character after "tables " between '0' and '1', so the header no longer
    // matches the loaded tables.
    otherTables[at] = otherTables[at] == '0' ? '1' : '0';
    EXPECT_FALSE(refereeStart(otherTables, unitTypes, terrainTypes, match, error));
    EXPECT_EQ(error, "ルール表がサーバーのものと違います");
    EXPECT_FALSE(refereeStart(header + "c 1 0 end\n", unitTypes, terrainTypes, match, error));
    EXPECT_FALSE(refereeStart(header.substr(0, header.size() / 2), unitTypes, terrainTypes, match, error));
}

}  // namespace

namespace {

// What the lobby takes from a server's answers: a line that is not the server's words is left out
// (the answer then reads as damaged), the others kept.
TEST(LobbyAnswers, EachLineIsKeptOnlyWhenItIsWhole) {
    struct Row {
        const char* what;
        std::string answer;
        size_t kept;
        bool clean;
    };
    // Each wrapper returns whether the whole answer was clean and puts the count of kept entries
    // in n. This lets a row check that a bad line is dropped while its good neighbour stays.
    auto listed = [](const std::string& a, size_t& n) { std::vector<LobbyMatch> m; bool c = parseLobbyList(a, m); n = m.size(); return c; };
    auto ladder = [](const std::string& a, size_t& n) { std::vector<LadderRow> r; bool c = parseLadder(a, r); n = r.size(); return c; };
    auto mine = [](const std::string& a, size_t& n) { std::vector<MyMatch> m; bool c = parseMyMatches(a, m); n = m.size(); return c; };
    // Reader and row are paired because the three readers fill vectors of different types.
    const std::vector<std::pair<bool (*)(const std::string&, size_t&), Row>> rows = {
        {listed, {"two listed", "ABCDEFGH\t02_outpost\tivy\t1500\t2\trated\nKLMNPQRS\tisle\tアリス\t1480\tlive\tunrated\n", 2, true}},
        {listed, {"nothing waiting", "", 0, true}},
        {listed, {"eight days to move", "ABCDEFGH\t02_outpost\tivy\t1500\t8\trated\n", 0, false}},
        {listed, {"a name with a space", "ABCDEFGH\t02_outpost\ti vy\t1500\t2\trated\n", 0, false}},
        {listed, {"a short code beside a good line", "ABC\tm\tivy\t1\tlive\trated\nABCDEFGH\tm\tivy\t1\tlive\trated\n", 1, false}},
        {listed, {"a torn last line", "ABCDEFGH\t02_outpost\tivy\t1500\t2\trated", 0, false}},
        {ladder, {"a ladder", "1\talice\t1620\t12\n2\tbob\t1500\t0\n", 2, true}},
        {ladder, {"rank 0", "0\talice\t1620\t12\n", 0, false}},
        {ladder, {"a negative rating", "1\talice\t-5\t12\n", 0, false}},
        {mine, {"waiting, playing, over", "AAAAAAAA\t-\twaiting\t0\t1\t0\t-1\t-1\t0\nBBBBBBBB\tbob\tplaying\t1\t3\t1\t3600\t-1\t2\n"
                                          "CCCCCCCC\tbob\tover\t0\t9\t1\t-1\t0\t0\n", 3, true}},
        {mine, {"a third side", "AAAAAAAA\tbob\tplaying\t2\t1\t0\t-1\t-1\t0\n", 0, false}},
        {mine, {"without its days", "AAAAAAAA\tbob\tplaying\t0\t1\t0\t-1\t-1\n", 0, false}},
        {mine, {"day 0", "AAAAAAAA\tbob\tplaying\t0\t0\t0\t-1\t-1\t0\n", 0, false}},
    };
    for (const auto& [read, row] : rows) {
        // Starts at 99, so a reader that never sets the count fails the kept check.
        size_t kept = 99;
        EXPECT_EQ(read(row.answer, kept), row.clean) << row.what;
        EXPECT_EQ(kept, row.kept) << row.what;
    }
}

TEST(LobbyAnswers, TheMatchesWaitingForMyMoveAreThosePlayingWithMySideToMove) {
    std::vector<MyMatch> mine;
    // The first two lines differ only in their fourth field. The third has the same fields as the
    // first but is over, so only the first counts as waiting for my move.
    ASSERT_TRUE(parseMyMatches("AAAAAAAA\tbob\tplaying\t1\t3\t1\t3600\t-1\t2\n"   // mine to move
                               "BBBBBBBB\tbob\tplaying\t0\t3\t1\t3600\t-1\t2\n"   // theirs
                               "CCCCCCCC\tbob\tover\t1\t9\t1\t-1\t0\t2\n"         // over on my side's turn
                               "DDDDDDDD\t-\twaiting\t0\t1\t0\t-1\t-1\t2\n",      // nobody joined
                               mine));
    EXPECT_EQ(matchesWaitingForMyMove(mine), 1);
    EXPECT_TRUE(myMove(mine[0]));
    EXPECT_EQ(mine[0].secondsLeft, 3600);
    EXPECT_EQ(mine[0].days, 2);
    // The "-" opponent of a waiting match reads as an empty name.
    EXPECT_EQ(mine[3].opponent, "");
    int rating = 0, games = 0;
    // A standing is a rating and a game count on one line; an empty answer or one number alone is
    // refused.
    EXPECT_TRUE(parsePlayerStanding("1620 12\n", rating, games));
    EXPECT_EQ(rating, 1620);
    EXPECT_EQ(games, 12);
    EXPECT_FALSE(parsePlayerStanding("", rating, games));
    EXPECT_FALSE(parsePlayerStanding("1620\n", rating, games));
}

}  // namespace

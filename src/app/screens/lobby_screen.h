// ネット対戦 → サーバー: the match server's lobby. Three pages, turned with Left and Right or a
// click on their titles: the public matches waiting for a player (with 対戦を開く, join and watch
// by code above them), the player's own matches and the ladder. Everything the lobby asks goes out
// on its connection and is drawn when the answer comes; no frame waits for the network.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "app/scene.h"
#include "config/any_device_input.h"
#include "data/images.h"
#include "data/records.h"
#include "session/server_lobby.h"
#include "session/server_questions.h"
#include "session/server_visit.h"

struct Game;
struct Settings;

enum class LobbyMode { Connecting, Lists, Terms, Opening, Waiting, Joining };
enum class LobbyPage { Public, Mine, Ladder };

// What the banner of a match on a server says beyond the match itself: who the opponent is and
// how long the side to move still has.
struct ServerMatchFacts {
    bool onServer = false;
    std::string opponent;
    int rating = -1;        // -1 until the server told it
    int days = 0;           // the time to move; 0 a live match
    int sideSeen = -1;      // the side to move when the clock was last set
    std::chrono::steady_clock::time_point deadline;
    bool clockKnown = false;
    ServerQuestions questions;  // the opponent's standing and the clock, asked beside the match
    bool asking = false;
    bool watching = false;  // both sides come from the server; this machine only shows them
};

// The facts of no match (the questions' connection closed).
void forgetFacts(ServerMatchFacts& facts);

struct LobbyState {
    LobbyMode mode = LobbyMode::Connecting;
    LobbyPage page = LobbyPage::Public;
    int selected = 0;
    int firstShown = 0;
    int lastStep = 0;
    std::string status;  // what the server said last, or why it could not be reached
    std::vector<LobbyMatch> open;
    std::vector<MyMatch> mine;
    std::vector<LadderRow> ladder;
    bool damaged = false;  // an answer held lines that are not the server's words
    std::chrono::steady_clock::time_point lastAsked;
    ServerVisit visit;

    // 対戦を開く: the terms, then the map list and the setup, then the server.
    MatchTerms terms;
    int termsRow = 0;
    bool opening = false;

    std::string previewName;
    Grid preview;
    ServerMatchFacts facts;
    ServerQuestions titleCheck;  // the title's count of matches waiting for the player's move
    bool checking = false;

    bool prepared = false;
    int backdrop = kPictureNotLoaded;
    AnyDeviceInput input;
    // How the visit moves on; the gallery answers the lobby's questions with examples, the same on
    // every machine that makes it.
    ServerStep (*poll)(MatchSession&, NetMatch&, ServerVisit&, std::string&) = serverVisitPoll;
};

// The server of settings as an account: the address split, the key pair read (made when make is
// true). False with the reason for an address that is not one, a name the server would refuse, or
// a key file that cannot be used.
bool serverAccountOf(const Settings& settings, ServerAccount& account, bool make, std::string& error);

// ネット対戦's サーバー: asks the address and the name the first time (kept in settings.txt), then
// connects; the lobby next, or the network menu again when the player cancelled or the address is
// wrong (told).
Scene enterLobby(Game& game);
// One frame of the lobby; the scene that comes next.
Scene runLobbyScreen(Game& game);
// The match set up by the map list and setup is opened on the server; the lobby waits for a player.
Scene startServerOpen(Game& game);
// Once a frame while the title shows: the check of how many matches wait for the player's move,
// started when the game starts (with a server and a name in the settings) and read into the title.
void checkServerMoves(Game& game);
void startServerMovesCheck(Game& game);
// Between two frames of a watched match: the server's commands taken into the feed, Cancel asked
// about. Scene::Match goes on.
Scene keepWatching(Game& game);
// The link to the server of a player's match went away: asked whether to connect again (the
// lobby then takes the seat again and the match goes on where it stands).
Scene serverMatchDropped(Game& game);
// A match on a server was left (or ended): its facts are forgotten, and the title's count of
// matches waiting for the player's move is asked again.
void leftServerMatch(Game& game);
// Once a frame of a match on a server: the banner's facts kept up to date (nothing otherwise).
void keepServerMatchFacts(Game& game);
// The banner's line for a server match: the opponent, their rating and the time left to move.
std::string serverMatchLine(const Game& game);

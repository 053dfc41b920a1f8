// The match being played, as data and without a window: the tables it is played by, the position,
// each side's input and pictures, the turn in progress, the command log and the record, the side
// played from elsewhere (a replay or the other machine), and the timing of the computer's steps
// and of the turn's banner, which decide when the next step runs. The game's screens, vortmark-sim
// and a server all play a match through one of these.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "data/images.h"
#include "data/match_tally.h"
#include "data/records.h"
#include "match/battle_display.h"
#include "match/frame_show.h"
#include "match/notices.h"
#include "match/replay_turn.h"
#include "match/turn_scratch.h"
#include "session/computer_pace.h"
#include "session/match_story.h"
#include "session/replay_recorder.h"
#include "session/turn_banner.h"

struct NetMatch;

struct MatchSession {
    TerrainTable terrainTypes;
    UnitTypeTable unitTypes;
    GameMap map;
    UnitLists units;
    std::array<PlayerInput, 2> inputs;
    BindingTable bindings{};
    Players players;
    Settings settings;
    ImageBank images;
    int currentSide = 0;
    TurnScratch scratch;
    // The match as data: the name its replay gives the map, every command carried out whole, the
    // replay being written, and the replay playing it when one is.
    std::string mapName;
    std::vector<Command> commandLog;
    std::vector<uint64_t> turnHashes;  // the state hash as each turn of the match ended
    size_t commandsSeen = 0;           // of the log, by the frames that looked for ends of turn
    ReplayRecorder recorder;
    bool recorderFailureTold = false;  // the player knows the replay's file could not be written
    CommandFeed* feed = nullptr;
    std::shared_ptr<NetMatch> net;     // a match over the network, while there is one
    BattleDisplay battle;
    FrameShow show;                    // what the last frame of the side to move showed
    MatchTally tally;
    // The command log told back as lines and daily samples, for the turn's log and the plots.
    MatchStory story;
    Notices notices;
    TurnBanner banner;
    ComputerPace pace;

    MatchSession() = default;
    // Players point at the input records and the picture lists: a match never moves.
    MatchSession(const MatchSession&) = delete;
    MatchSession& operator=(const MatchSession&) = delete;
};

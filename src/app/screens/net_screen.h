// The title's ネット対戦: host a match (a new one through the map list and setup, or the save),
// waiting with the port and a join code drawn for it; or join one with the host's address and
// code. The match itself is the usual one, one side played from the other machine.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "session/net_match.h"
#include "app/scene.h"
#include "config/any_device_input.h"
#include "data/images.h"

struct Game;

enum class NetScreenMode { Choose, HostWaiting, Joining };

struct NetScreenState {
    NetScreenMode mode = NetScreenMode::Choose;
    int selected = 0;
    bool hosting = false;  // the map list and setup lead to the host's waiting, not the match
    std::string address = "127.0.0.1:" + std::to_string(kNetDefaultPort);
    std::string code;
    // Where the host listens: every network of the machine on the usual port (tests take the
    // loopback and any free port).
    std::string listenAddress = "0.0.0.0";
    int listenPort = kNetDefaultPort;
    // This machine's addresses, told on the host's waiting screen (the gallery shows an example).
    std::vector<std::string> (*localAddresses)() = netLocalAddresses;
    std::vector<std::string> addresses;
    bool prepared = false;
    int backdrop = kPictureNotLoaded;
    AnyDeviceInput input;
};

// One frame of the screen; the scene that comes next.
Scene runNetScreen(Game& game);
// The set-up match (new or loaded) is hosted: listening, then waiting on this screen.
Scene startHosting(Game& game);
// Between two frames of a match over the network (nothing without one): the link, the other
// machine's moves, a dropped connection. Scene::Match goes on; anything else ends the match for
// that scene (the title, or this screen joining again).
Scene keepNetworkMatch(Game& game);
// The match over the network is over: the link closed.
void endNetworkMatch(Game& game);
// From now on the link of a match over the network is kept alive on every screen and inside every
// dialog, not only in the match's own frames.
void keepNetworkAliveEveryFrame(Game& game);

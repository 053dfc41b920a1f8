#include "app/scene_sounds.h"

#include <algorithm>

#include "app/game.h"
#include "config/input.h"
#include "data/sounds.h"
#include "match/turn_scratch.h"
#include "platform/kit.h"

namespace {

Music musicFor(Scene scene, const Players& players, int currentSide, const SoundWatch& watch) {
    if (scene != Scene::Match) return Music::Title;
    const Player& mover = players[static_cast<size_t>(currentSide)];
    if (mover.mode != Victory) return currentSide == 0 ? Music::MatchRed : Music::MatchBlue;
    // A person beaten by the computer hears the defeat; any other win is a victory for someone
    // at the screen (or for nobody watching in particular).
    const Player& loser = players[static_cast<size_t>(1 - currentSide)];
    const Music stinger = mover.type != Human && loser.type == Human ? Music::Defeat : Music::Victory;
    // Once the stinger is over, a calm loop keeps the results company until a key is pressed.
    const bool stingerOver = watch.music == static_cast<int>(stinger) && snd::musicEnded();
    return stingerOver || watch.music == static_cast<int>(Music::Results) ? Music::Results : stinger;
}

}  // namespace

void takeMuteKey(const BindingTable& bindings, SoundWatch& watch) {
    const bool down = actionDownAnywhere(bindings, Mute);
    const bool fresh = down && !watch.muteKeyDown;
    watch.muteKeyDown = down;
    if (fresh) snd::setMuted(!snd::muted());
}

void playSceneSounds(Scene scene, const Players& players, int currentSide, SoundWatch& watch) {
    const Music music = musicFor(scene, players, currentSide, watch);
    playMusic(music);
    watch.music = static_cast<int>(music);
    if (scene == Scene::Match && (watch.scene != Scene::Match || watch.side != currentSide)) playSound(Sound::TurnStart);
    watch.scene = scene;
    watch.side = currentSide;
}

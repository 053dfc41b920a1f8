#include "match/walk_step.h"

#include "data/sounds.h"
#include "rules/actions.h"

namespace {

// A unit walks a cell a frame: its sound comes on the first step and then every tenth of a second.
constexpr int kStepSoundEvery = 6;

}  // namespace

bool walkOneStep(FrameContext& f) {
    Player& p = f.player;
    TurnScratch& s = f.scratch;
    if (s.pathRemaining <= 0 || s.pathRemaining > static_cast<int>(s.path.size())) {
        s.pathRemaining = 0;
        return false;
    }
    const Cell next = s.path[static_cast<size_t>(s.pathRemaining - 1)];
    Unit& u = f.selectedUnit();
    stepOnto(u, next, {p.savedX, p.savedY}, f.map, f.terrainTypes, f.unitTypes);
    p.cursorX = next[0];
    p.cursorY = next[1];
    // The first cell of the route is the one the unit stands on.
    const int walked = static_cast<int>(s.path.size()) - s.pathRemaining;
    if (walked % kStepSoundEvery == 1) playSound(stepSoundFor(f.unitTypes[static_cast<size_t>(u.type)].moveType));
    --s.pathRemaining;
    return true;
}

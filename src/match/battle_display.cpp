/*
 * Records an attack's two units before and after the rules fight it, then steps the display one
 * frame per call. Each call snapshots the state into the frame's show, counts the shown hit points
 * toward the after values, and plays shots, hits and explosions on fixed frames. The order is
 * noteBattleBefore, the rules' action, noteBattleAfter, then advanceBattle until it returns 1.
 * resetBattle clears onMap along with the rest, so an on-map display has to be chosen after
 * noteBattleBefore.
 */
#include "match/battle_display.h"

#include <string>

#include "data/images.h"
#include "data/sounds.h"

namespace {

// Records, for whichever unit stands on each of the two cells, what the first frame needs.
void readUnits(BattleDisplay& b, const UnitLists& units, const GameMap& map, const UnitTypeTable& unitTypes,
               const TerrainTable& terrainTypes, const int cells[2][2]) {
    // Both sides' lists are scanned. A unit on the attacker's cell fills slot 0 and one on the
    // defender's cell fills slot 1, and its list's side picks the picture. A cell with no unit
    // keeps the reset values: 0 hit points, -1 pictures, no fire.
    for (int side = 0; side < 2; ++side) {
        for (const Unit& u : units[static_cast<size_t>(side)]) {
            for (int who = 0; who < 2; ++who) {
                if (u.x != cells[who][0] || u.y != cells[who][1]) continue;
                b.before[who] = u.hp;
                const MapCell& cell = map[static_cast<size_t>(u.y)][static_cast<size_t>(u.x)];
                b.backdrop[who] = terrainTypes[static_cast<size_t>(cell.terrain)].battleImage;
                b.picture[who] = unitTypes[static_cast<size_t>(u.type)].images[static_cast<size_t>(side)];
                b.moveType[who] = unitTypes[static_cast<size_t>(u.type)].moveType;
                // Any ammunition other than 0 counts as able to fire.
                b.fires[who] = u.ammo != 0;
            }
        }
    }
}

// When no unit is found on a cell, after stays at the 0 that resetBattle gave it, which the sounds
// read as destroyed.
void readHitPointsAfter(BattleDisplay& b, const UnitLists& units, const int cells[2][2]) {
    for (const auto& list : units)
        for (const Unit& u : list)
            for (int who = 0; who < 2; ++who)
                if (u.x == cells[who][0] && u.y == cells[who][1]) b.after[who] = u.hp;
}

void playBattleSound(const BattleDisplay& b) {
    for (int who = 0; who < 2; ++who)
        if (b.fires[who] && b.frame == (who == 0 ? kAttackerFires : kDefenderFires))
            playSound(shotSoundFor(b.moveType[who]));
    if (b.frame != kExplosionStart) return;
    // Only a unit that had hit points before counts as destroyed. For example, before {5, 8} and
    // after {5, 0} plays Explosion, after {3, 8} plays Hit, and no loss plays nothing.
    const bool destroyed = (b.before[0] > 0 && b.after[0] == 0) || (b.before[1] > 0 && b.after[1] == 0);
    const bool damaged = b.after[0] < b.before[0] || b.after[1] < b.before[1];
    if (destroyed || damaged) playSound(destroyed ? Sound::Explosion : Sound::Hit);
}

// -1 marks no backdrop or picture. The cut pictures and picturesLoaded are left untouched, so
// later battles keep them.
void resetBattle(BattleDisplay& b) {
    b.frame = 0;
    b.onMap = false;
    b.before[0] = b.before[1] = 0;
    b.after[0] = b.after[1] = 0;
    b.backdrop[0] = b.backdrop[1] = -1;
    b.picture[0] = b.picture[1] = -1;
    b.fires[0] = b.fires[1] = false;
}

void playOnMapSound(const BattleDisplay& b) {
    for (int who = 0; who < 2; ++who)
        if (b.fires[who] && b.frame == (who == 0 ? 0 : kOnMapDefenderFires)) playSound(shotSoundFor(b.moveType[who]));
    if (b.frame != kOnMapHits) return;
    const bool destroyed = (b.before[0] > 0 && b.after[0] == 0) || (b.before[1] > 0 && b.after[1] == 0);
    const bool damaged = b.after[0] < b.before[0] || b.after[1] < b.before[1];
    if (destroyed || damaged) playSound(destroyed ? Sound::Explosion : Sound::Hit);
}

}  // namespace

void noteBattleBefore(BattleDisplay& b, const UnitLists& units, const GameMap& map, const UnitTypeTable& unitTypes,
                      const TerrainTable& terrainTypes, Cell attacker, Cell defender) {
    // The explosion and number tiles are cut once, at the first battle.
    if (!b.picturesLoaded) {
        loadBattleImages(b.explosion, b.numbers);
        b.picturesLoaded = true;
    }
    resetBattle(b);
    const int cells[2][2] = {{attacker[0], attacker[1]}, {defender[0], defender[1]}};
    readUnits(b, units, map, unitTypes, terrainTypes, cells);
    // The numbers start at the hit points before and count down to after.
    b.shown[0] = b.before[0];
    b.shown[1] = b.before[1];
}

void noteBattleAfter(BattleDisplay& b, const UnitLists& units, Cell attacker, Cell defender) {
    const int cells[2][2] = {{attacker[0], attacker[1]}, {defender[0], defender[1]}};
    readHitPointsAfter(b, units, cells);
}

namespace {

// What the frame shows of the battle, as the frame finds it.
ShownBattle snapshot(const BattleDisplay& b, Cell attacker, Cell defender) {
    ShownBattle shown;
    shown.frame = b.frame;
    for (int who = 0; who < 2; ++who) {
        shown.before[who] = b.before[who];
        shown.after[who] = b.after[who];
        shown.shown[who] = b.shown[who];
        shown.backdrop[who] = b.backdrop[who];
        shown.picture[who] = b.picture[who];
    }
    shown.onMap = b.onMap;
    shown.attacker = attacker;
    shown.defender = defender;
    return shown;
}

}  // namespace

int advanceBattle(BattleDisplay& b, bool skip, Cell attacker, Cell defender, FrameShow* show) {
    // The snapshot is taken before this frame's countdown and increment, so it shows the state as
    // the frame found it.
    if (show) show->items.push_back(snapshot(b, attacker, defender));
    if (b.onMap) {
        playOnMapSound(b);
    } else {
        // The numbers count down with the explosions, one point every fifth frame.
        if (b.frame >= kExplosionStart && b.frame % 5 == 0) {
            if (b.shown[0] != b.after[0]) --b.shown[0];
            if (b.shown[1] != b.after[1]) --b.shown[1];
        }
        playBattleSound(b);
    }
    ++b.frame;
    // Once the frame count is reached, or skip is asked, the state is reset and 1 is returned.
    if (b.frame >= (b.onMap ? kBattleOnMapFrames : kBattleFrames) || skip) {
        resetBattle(b);
        return 1;
    }
    return 0;
}

// One battle shown as a short animation over the map: figures per hit point on the terrain
// backdrops, explosions for the lost ones, numbers counting down; or, with the scenes left out, a
// few frames on the map. The rules fight the battle (carryOutAction) when the attack is carried
// out and the display is told what the two units were before and what is left of them; here it is
// timed and heard, and each frame says what it shows (the match screen draws it,
// app/hud/battle_scene.h).
#pragma once

#include <vector>

#include "data/records.h"
#include "match/frame_show.h"

constexpr int kBattleFrames = 150;
// Within the scene: the attacker fires, the defender answers (with what it had before the blow),
// and the losses land with the explosions, the lost figures vanishing a little later.
constexpr int kAttackerFires = 10;
constexpr int kDefenderFires = 30;
constexpr int kExplosionStart = 60;
constexpr int kExplosionEnd = 105;
constexpr int kFiguresVanish = 72;
// A battle whose scene is skipped (the settings' 戦闘シーン) is shown on the map in this many frames:
// the same sounds quicker, both shots, then the hits with the explosions.
constexpr int kBattleOnMapFrames = 40;
constexpr int kOnMapDefenderFires = 4;
constexpr int kOnMapHits = 8;
constexpr int kOnMapFramesPerTile = 2;

struct BattleDisplay {
    int frame = 0;                  // frames drawn of the current battle
    int before[2] = {0, 0};         // attacker, defender hit points before the combat
    int after[2] = {0, 0};          // ... and after it; 0 for a destroyed unit
    int shown[2] = {0, 0};          // the numbers on screen
    int backdrop[2] = {-1, -1};
    int picture[2] = {-1, -1};
    int moveType[2] = {0, 0};       // the unit class, which the shots sound like
    bool fires[2] = {false, false}; // whether the unit had ammunition to fire
    bool onMap = false;             // this battle is shown on the map, not as its scene
    bool picturesLoaded = false;    // the two pictures below are cut at the first battle
    std::vector<int> explosion;     // 16 frames
    std::vector<int> numbers;       // tiles for 0 to 10
};

// The units at the attacker's and the defender's cells as the battle finds them (their hit
// points, pictures, backdrops and whether they can fire): noted just before the rules fight it.
void noteBattleBefore(BattleDisplay& battle, const UnitLists& units, const GameMap& map, const UnitTypeTable& unitTypes,
                      const TerrainTable& terrainTypes, Cell attacker, Cell defender);
// ... and the hit points the battle left them (0 for a unit lost), noted just after.
void noteBattleAfter(BattleDisplay& battle, const UnitLists& units, Cell attacker, Cell defender);

// One frame of the battle noted, as its scene or on the map between the two cells (battle.onMap):
// what it shows now goes into show (when given), its sounds play, and it moves on. Returns 1 on the
// frame the display ends (the state is then ready for the next battle), 0 before; skip ends it at
// once.
int advanceBattle(BattleDisplay& battle, bool skip, Cell attacker, Cell defender, FrameShow* show);

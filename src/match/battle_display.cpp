#include "match/battle_display.h"
#include "platform/catalog.h"

#include <algorithm>
#include <string>

#include "data/images.h"
#include "data/sounds.h"
#include "platform/kit.h"

namespace {

constexpr int kExplosionStart = 60;
constexpr int kExplosionEnd = 105;
constexpr int kFiguresVanish = 72;
// The attacker fires, the defender answers (with what it had before the blow), and the losses
// land with the explosions.
constexpr int kAttackerFires = 10;
constexpr int kDefenderFires = 30;

// Records, for whichever unit stands on each of the two cells, what the first frame needs.
void readUnits(BattleDisplay& b, const UnitLists& units, const GameMap& map, const UnitTypeTable& unitTypes,
               const TerrainTable& terrainTypes, const int cells[2][2]) {
    for (int side = 0; side < 2; ++side) {
        for (const Unit& u : units[static_cast<size_t>(side)]) {
            for (int who = 0; who < 2; ++who) {
                if (u.x != cells[who][0] || u.y != cells[who][1]) continue;
                b.before[who] = u.hp;
                const MapCell& cell = map[static_cast<size_t>(u.y)][static_cast<size_t>(u.x)];
                b.backdrop[who] = terrainTypes[static_cast<size_t>(cell.terrain)].battleImage;
                b.picture[who] = unitTypes[static_cast<size_t>(u.type)].images[static_cast<size_t>(side)];
                b.moveType[who] = unitTypes[static_cast<size_t>(u.type)].moveType;
                b.fires[who] = u.ammo != 0;
            }
        }
    }
}

void readHitPointsAfter(BattleDisplay& b, const UnitLists& units, const int cells[2][2]) {
    for (const auto& list : units)
        for (const Unit& u : list)
            for (int who = 0; who < 2; ++who)
                if (u.x == cells[who][0] && u.y == cells[who][1]) b.after[who] = u.hp;
}

bool figureShown(const BattleDisplay& b, int who, int k) {
    int before = b.before[who];
    int lost = before - b.after[who];
    if (b.frame < kFiguresVanish) return k <= before;
    return k <= before && k > lost;
}

bool figureExplodes(const BattleDisplay& b, int who, int k) {
    return b.frame >= kExplosionStart && b.frame <= kExplosionEnd && k <= b.before[who] - b.after[who];
}

int explosionTile(const BattleDisplay& b) {
    size_t frame = static_cast<size_t>((b.frame - kExplosionStart) / 3);
    return frame < b.explosion.size() ? b.explosion[frame] : -1;
}

int numberTile(const BattleDisplay& b, int n) {
    return n >= 0 && static_cast<size_t>(n) < b.numbers.size() ? b.numbers[static_cast<size_t>(n)] : -1;
}

// Rows of five figures: row r holds figure 5 - r and figure 10 - r of each unit, the attacker's
// running left from the middle, the defender's (mirrored, facing it) running right.
void drawFigures(const BattleDisplay& b) {
    for (int r = 0; r < 5; ++r) {
        const int y = 240 + 16 * r;
        const int i = 5 - r;
        struct Place {
            int who;
            int k;
            int x;
        };
        const Place places[4] = {
            {0, i, 230 + 16 * r},
            {0, i + 5, 190 + 16 * r},
            {1, i, 410 - 16 * r},
            {1, i + 5, 450 - 16 * r},
        };
        for (const Place& p : places) {
            if (!figureShown(b, p.who, p.k)) continue;
            if (p.who == 0)
                gfx::image(p.x, y, b.picture[0], true);
            else
                gfx::imageMirrored(p.x, y, b.picture[1], true);
        }
        for (const Place& p : places)
            if (figureExplodes(b, p.who, p.k)) gfx::image(p.x, y, explosionTile(b), true);
    }
}

void playBattleSound(const BattleDisplay& b) {
    for (int who = 0; who < 2; ++who)
        if (b.fires[who] && b.frame == (who == 0 ? kAttackerFires : kDefenderFires))
            playSound(shotSoundFor(b.moveType[who]));
    if (b.frame != kExplosionStart) return;
    const bool destroyed = (b.before[0] > 0 && b.after[0] == 0) || (b.before[1] > 0 && b.after[1] == 0);
    const bool damaged = b.after[0] < b.before[0] || b.after[1] < b.before[1];
    if (destroyed || damaged) playSound(destroyed ? Sound::Explosion : Sound::Hit);
}

void resetBattle(BattleDisplay& b) {
    b.frame = 0;
    b.onMap = false;
    b.before[0] = b.before[1] = 0;
    b.after[0] = b.after[1] = 0;
    b.backdrop[0] = b.backdrop[1] = -1;
    b.picture[0] = b.picture[1] = -1;
    b.fires[0] = b.fires[1] = false;
}

// On the map the same sounds come quicker: both shots, then the hits with the explosions.
constexpr int kOnMapDefenderFires = 4;
constexpr int kOnMapHits = 8;
constexpr int kOnMapFramesPerTile = 2;

void playOnMapSound(const BattleDisplay& b) {
    for (int who = 0; who < 2; ++who)
        if (b.fires[who] && b.frame == (who == 0 ? 0 : kOnMapDefenderFires)) playSound(shotSoundFor(b.moveType[who]));
    if (b.frame != kOnMapHits) return;
    const bool destroyed = (b.before[0] > 0 && b.after[0] == 0) || (b.before[1] > 0 && b.after[1] == 0);
    const bool damaged = b.after[0] < b.before[0] || b.after[1] < b.before[1];
    if (destroyed || damaged) playSound(destroyed ? Sound::Explosion : Sound::Hit);
}

// What one of the two cells shows: a frame round it from the start, then the blow it took
// rising over it and, when its unit is lost, the explosion on it.
void drawCellOutcome(const BattleDisplay& b, int who, int cellX, int cellY, const ViewPlacement& view) {
    if (cellX < view.viewX || cellX >= view.viewX + kViewColumns || cellY < view.viewY ||
        cellY >= view.viewY + kViewRows)
        return;
    const int x = view.cellX(cellX);
    const int y = view.cellY(cellY);
    gfx::rect(x, y, x + kTile, y + kTile, who == 0 ? gfx::color(255, 220, 90) : gfx::color(255, 80, 60), false);
    if (b.frame < kOnMapHits || b.before[who] <= 0) return;
    const int lost = b.before[who] - b.after[who];
    if (b.after[who] == 0) {
        const size_t tile = static_cast<size_t>((b.frame - kOnMapHits) / kOnMapFramesPerTile);
        if (tile < b.explosion.size()) gfx::image(x, y, b.explosion[tile], true);
    }
    if (lost <= 0) return;
    const std::string text = b.after[who] == 0 ? tr("撃破") : "-" + std::to_string(lost);
    const int rise = std::min(b.frame - kOnMapHits, 12);
    const int width = 8 * sys::cp932Length(text);
    gfx::text(x + (kTile - width) / 2, std::max(0, y - 4 - rise), text, gfx::color(255, 110, 90), gfx::color(0, 0, 0));
}

}  // namespace

void noteBattleBefore(BattleDisplay& b, const UnitLists& units, const GameMap& map, const UnitTypeTable& unitTypes,
                      const TerrainTable& terrainTypes, Cell attacker, Cell defender) {
    if (!b.picturesLoaded) {
        loadBattleImages(b.explosion, b.numbers);
        b.picturesLoaded = true;
    }
    resetBattle(b);
    const int cells[2][2] = {{attacker[0], attacker[1]}, {defender[0], defender[1]}};
    readUnits(b, units, map, unitTypes, terrainTypes, cells);
    b.shown[0] = b.before[0];
    b.shown[1] = b.before[1];
}

void noteBattleAfter(BattleDisplay& b, const UnitLists& units, Cell attacker, Cell defender) {
    const int cells[2][2] = {{attacker[0], attacker[1]}, {defender[0], defender[1]}};
    readHitPointsAfter(b, units, cells);
}

int showBattleOnMap(BattleDisplay& b, bool skip, Cell attacker, Cell defender, const ViewPlacement& view) {
    drawCellOutcome(b, 0, attacker[0], attacker[1], view);
    drawCellOutcome(b, 1, defender[0], defender[1], view);
    playOnMapSound(b);
    ++b.frame;
    if (b.frame >= kBattleOnMapFrames || skip) {
        resetBattle(b);
        return 1;
    }
    return 0;
}

int showBattle(BattleDisplay& b, bool skip) {
    gfx::setBlend(1, 128);
    gfx::rect(0, 0, 640, 480, gfx::color(0, 0, 0), true);
    gfx::setBlend(0, 255);
    gfx::image(120, 140, b.backdrop[0], true);
    gfx::image(320, 140, b.backdrop[1], true);
    drawFigures(b);
    gfx::image(290, 110, numberTile(b, b.shown[0]), true);
    gfx::image(320, 110, numberTile(b, b.shown[1]), true);

    if (b.frame >= kExplosionStart && b.frame % 5 == 0) {
        if (b.shown[0] != b.after[0]) --b.shown[0];
        if (b.shown[1] != b.after[1]) --b.shown[1];
    }
    playBattleSound(b);
    ++b.frame;
    if (b.frame >= kBattleFrames || skip) {
        resetBattle(b);
        return 1;
    }
    return 0;
}

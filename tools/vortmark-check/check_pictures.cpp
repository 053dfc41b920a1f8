#include "check_pictures.h"

#include <map>
#include <set>

#include "data/images.h"
#include "platform/kit.h"

namespace {

struct Picture {
    std::string file;
    bool present = false;
    int width = 0;
    int height = 0;
};

Picture probe(const std::string& folder, const std::string& relative) {
    Picture p;
    p.file = folder + "/" + relative;
    int handle = gfx::loadImage(p.file);
    p.present = handle >= 0 && gfx::imageSize(handle, &p.width, &p.height) == 0;
    return p;
}

std::string size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

int tilesIn(const Picture& p, int tileSize) { return (p.width / tileSize) * (p.height / tileSize); }

bool checkPresent(const Picture& p, const std::string& need, Faults& faults) {
    if (!p.present) faults.push_back({p.file, 0, "画像がないか読めません(" + need + ")"});
    return p.present;
}

// Stray pixels beyond the last whole tile are never shown; they mostly mean the tiles are not
// where the artist thinks.
void checkWholeTiles(const Picture& p, int tileSize, Faults& faults) {
    if (p.width % tileSize != 0 || p.height % tileSize != 0)
        faults.push_back({p.file, 0,
                          "大きさ" + size(p.width, p.height) + "が" + size(tileSize, tileSize) + "のタイルで割り切れません"});
}

// A picture cut into tileSize squares that needs one tile per entry of some table.
void checkCounted(const Picture& p, int tileSize, int needed, const std::string& why, Faults& faults) {
    const std::string tile = size(tileSize, tileSize) + "のタイル";
    if (!checkPresent(p, tile + "が" + std::to_string(needed) + "枚必要です", faults)) return;
    checkWholeTiles(p, tileSize, faults);
    int tiles = tilesIn(p, tileSize);
    if (tiles < needed)
        faults.push_back({p.file, 0,
                          tile + "が" + std::to_string(tiles) + "枚しかありません(" + size(p.width, p.height) +
                              "): " + why + "、" + std::to_string(needed) + "枚必要です"});
}

void checkFixed(const std::string& folder, const FixedPicture& fixed, Faults& faults, int& read) {
    Picture p = probe(folder, fixed.file);
    const int w = fixed.tileW * fixed.across;
    const int h = fixed.tileH * fixed.down;
    if (!checkPresent(p, size(w, h) + "の画像が必要です", faults)) return;
    ++read;
    if (p.width != w || p.height != h)
        faults.push_back({p.file, 0, "大きさが" + size(p.width, p.height) + "です: " + size(w, h) + "が必要です"});
}

}  // namespace

int checkPictures(const std::string& folder, const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes,
                  Faults& faults) {
    int read = 0;
    const int rows = static_cast<int>(terrainTypes.size());
    const std::string perRow = "地形表の" + std::to_string(rows) + "行に1枚ずつ";

    Picture mapChips = probe(folder, "img/mapchip.png");
    checkCounted(mapChips, kMapTileSize, rows, perRow, faults);
    Picture miniChips = probe(folder, "img/minimapchip.png");
    checkCounted(miniChips, kMiniTileSize, rows, perRow, faults);
    Picture unitChips = probe(folder, "img/unitchip.png");
    checkCounted(unitChips, kUnitTileSize, 2 * static_cast<int>(unitTypes.size()),
                 "ユニット" + std::to_string(unitTypes.size()) + "種類に赤と青の2枚ずつ", faults);

    // Each backdrop number the terrain table uses needs its tile; list the rows that use it.
    std::map<int, std::set<int>> backdropUsers;
    for (int i = 0; i < rows; ++i) backdropUsers[terrainTypes[static_cast<size_t>(i)].battleImage].insert(i);
    int highest = backdropUsers.empty() ? -1 : backdropUsers.rbegin()->first;
    Picture battle = probe(folder, "img/battle.png");
    if (checkPresent(battle, "200x200の戦闘背景が" + std::to_string(highest + 1) + "枚必要です", faults)) {
        checkWholeTiles(battle, kBattleTileSize, faults);
        int tiles = tilesIn(battle, kBattleTileSize);
        for (const auto& [backdrop, users] : backdropUsers) {
            if (backdrop < tiles) continue;
            std::string rowsText;
            for (int row : users) rowsText += (rowsText.empty() ? "" : ", ") + std::to_string(row);
            faults.push_back({battle.file, 0,
                              "戦闘背景" + std::to_string(backdrop) + "がありません(200x200のタイルは" +
                                  std::to_string(tiles) + "枚、" + size(battle.width, battle.height) + "): 地形" +
                                  rowsText + "が使います"});
        }
    }
    for (const Picture* p : {&mapChips, &miniChips, &unitChips, &battle})
        if (p->present) ++read;

    Picture cursor = probe(folder, "img/cursor.png");
    if (checkPresent(cursor, "カーソルの画像が必要です", faults)) ++read;

    for (const FixedPicture* fixed :
         {&kCommandPicture, &kMenuPicture, &kInfoPicture, &kExplosionPicture, &kNumberPicture, &kTitlePicture,
          &kScreenPicture})
        checkFixed(folder, *fixed, faults, read);
    return read;
}

/*
 * Cuts the pictures under img/ into tile handles through the kit, measuring each against a
 * PictureNeed built from the tables or from a FixedPicture. cutPicture is the one path every
 * picture takes: its PNG header is checked first, it is decoded only when not refused as too
 * large, any problem is appended to the caller's LoadProblems, and each tile it cannot give
 * becomes a placeholder. loadImages runs it at start-up for the table-driven pictures and the
 * bank. checkLaterPictures only reports on the pictures that loadBattleImages and loadWholePicture
 * cut later, whose own problem lists are thrown away.
 */
#include "data/images.h"
#include "platform/catalog.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "platform/kit.h"
#include "platform/whole_file.h"

namespace {

// For problem texts: size(64, 32) gives "64x32".
std::string size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// Square tiles with across left 0: any picture holding needed tiles serves.
PictureNeed countedNeed(const char* file, int tileSize, int needed, const std::string& why) {
    PictureNeed need;
    need.file = file;
    need.tileW = tileSize;
    need.tileH = tileSize;
    need.needed = needed;
    need.why = why;
    return need;
}

// count tiles of the picture for need (with everyHeld, more when the picture holds more): tile n of
// its grid, or the stand-in where the picture has none. What is wrong with the picture goes to
// problems.
std::vector<int> cutPicture(const std::string& folder, const PictureNeed& need, int count, LoadProblems& problems,
                            bool everyHeld = false) {
    const std::string path = pathIn(folder, need.file);
    bool tooLarge = false;
    std::string problem = pictureHeaderProblem(need, path, &tooLarge);
    const int handle = tooLarge ? -1 : gfx::loadImage(path, &problem);
    int width = 0;
    int height = 0;
    if (handle >= 0) {
        gfx::imageSize(handle, &width, &height);
        // The decoded size overrides the header's verdict, so a file whose header could not be
        // read is still measured.
        problem = pictureSizeProblem(need, width, height);
    }
    if (!problem.empty()) problems.push_back({path, problem});

    // A fixed layout uses its stated grid; otherwise the grid is the whole tiles that fit: a
    // 100x70 picture of 32-pixel tiles gives 3 across and 2 down. For a counted need, a failed
    // load leaves width 0, so across is 0 and the loop below cuts nothing.
    const int across = need.across > 0 ? need.across : width / need.tileW;
    const int down = need.across > 0 ? need.down : height / need.tileH;
    // Example: battle needs 3 backdrops and the picture is 600x400, a 3x2 grid, so count becomes 6
    // and all six are cut.
    if (everyHeld) count = std::max(count, across * down);
    // A negative count gives no tiles; -1 marks a tile not yet had.
    std::vector<int> tiles(static_cast<size_t>(std::max(count, 0)), -1);
    if (need.anySize) {
        // A picture used whole gives its own handle as tile 0, or -1 when it failed to load.
        if (!tiles.empty()) tiles[0] = handle;
    } else {
        for (int i = 0; i < count && across > 0; ++i) {
            const int column = i % across;
            const int row = i / across;
            // Tiles past the grid's last row stay -1: 5 needed from a 2x2 grid leave tile 4 uncut.
            if (row < down)
                tiles[static_cast<size_t>(i)] = gfx::pictureTile(handle, column * need.tileW, row * need.tileH,
                                                                 need.tileW, need.tileH);
        }
    }
    for (int& tile : tiles)
        if (tile < 0) tile = gfx::placeholderImage(need.tileW, need.tileH);
    return tiles;
}

template <size_t N>
void cutFixed(const std::string& folder, const FixedPicture& picture, std::array<int, N>& out, LoadProblems& problems) {
    // count is N and everyHeld is off, so the vector holds exactly N handles and the copy fills
    // out.
    std::vector<int> tiles = cutPicture(folder, fixedNeed(picture), static_cast<int>(N), problems);
    std::copy(tiles.begin(), tiles.end(), out.begin());
}

std::vector<int> cutFixed(const std::string& folder, const FixedPicture& picture, LoadProblems& problems) {
    return cutPicture(folder, fixedNeed(picture), picture.across * picture.down, problems);
}

}  // namespace

PictureNeed mapTilesNeed(const TerrainTable& terrainTypes) {
    const int rows = static_cast<int>(terrainTypes.size());
    return countedNeed("img/mapchip.png", kMapTileSize, rows, trFormat("地形表の%d行に1枚ずつ", rows));
}

PictureNeed miniTilesNeed(const TerrainTable& terrainTypes) {
    const int rows = static_cast<int>(terrainTypes.size());
    return countedNeed("img/minimapchip.png", kMiniTileSize, rows, trFormat("地形表の%d行に1枚ずつ", rows));
}

// Two tiles per type: loadImages gives type j tiles 2j and 2j+1.
PictureNeed unitTilesNeed(const UnitTypeTable& unitTypes) {
    const int types = static_cast<int>(unitTypes.size());
    return countedNeed("img/unitchip.png", kUnitTileSize, 2 * types,
                       trFormat("ユニット%d種類に赤と青の2枚ずつ", types));
}

PictureNeed battleTilesNeed(const TerrainTable& terrainTypes) {
    // Rows with a negative backdrop number use none. The count is the highest number plus one, and
    // why names the rows using that number: rows 2 and 5 on backdrop 3 and row 0 on backdrop 1
    // give needed 4, naming "2, 5". With no backdrop used, needed is 0.
    std::map<int, std::set<int>> users;
    for (size_t i = 0; i < terrainTypes.size(); ++i)
        if (terrainTypes[i].battleImage >= 0) users[terrainTypes[i].battleImage].insert(static_cast<int>(i));
    if (users.empty()) return countedNeed("img/battle.png", kBattleTileSize, 0, "");
    const auto& [highest, rows] = *users.rbegin();
    std::string rowsText;
    for (int row : rows) rowsText += (rowsText.empty() ? "" : ", ") + std::to_string(row);
    return countedNeed("img/battle.png", kBattleTileSize, highest + 1,
                       trFormat("地形%sが戦闘背景%dを使います", rowsText.c_str(), highest));
}

PictureNeed cursorNeed() {
    PictureNeed need = countedNeed(kCursorFile, kMapTileSize, 1, "");
    need.anySize = true;
    return need;
}

PictureNeed fixedNeed(const FixedPicture& picture) {
    PictureNeed need;
    need.file = picture.file;
    need.tileW = picture.tileW;
    need.tileH = picture.tileH;
    need.needed = picture.across * picture.down;
    need.across = picture.across;
    need.down = picture.down;
    return need;
}

std::vector<PictureNeed> pictureNeeds(const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes) {
    std::vector<PictureNeed> needs{mapTilesNeed(terrainTypes), miniTilesNeed(terrainTypes), unitTilesNeed(unitTypes),
                                   battleTilesNeed(terrainTypes), cursorNeed()};
    for (const FixedPicture* fixed : {&kCommandPicture, &kMenuPicture, &kCommandPictureEnglish, &kMenuPictureEnglish, &kInfoPicture, &kExplosionPicture,
                                      &kNumberPicture, &kTitlePicture, &kTitlePictureEnglish, &kScreenPicture})
        needs.push_back(fixedNeed(*fixed));
    return needs;
}

std::string pictureSizeProblem(const PictureNeed& need, int width, int height) {
    if (need.anySize) return "";
    // A fixed layout must match exactly: kCommandPicture needs 64x160.
    if (need.across > 0) {
        const int w = need.tileW * need.across;
        const int h = need.tileH * need.down;
        if (width == w && height == h) return "";
        return trFormat("大きさが%sです: %sが必要です", size(width, height).c_str(), size(w, h).c_str());
    }
    // A counted need counts whole tiles: a 96x64 mapchip holds 3 x 2 = 6 tiles, enough for up to 6
    // terrain rows.
    const int tiles = (width / need.tileW) * (height / need.tileH);
    if (tiles >= need.needed) return "";
    return trFormat("%sのタイルが%d枚しかありません(%s): %s、%d枚必要です", size(need.tileW, need.tileH).c_str(), tiles,
                    size(width, height).c_str(), need.why.c_str(), need.needed);
}

std::string pictureHeaderProblem(const PictureNeed& need, const std::string& path, bool* tooLargeToUse) {
    if (tooLargeToUse) *tooLargeToUse = false;
    std::string header;
    int width = 0;
    int height = 0;
    // An unreadable file or header gives "" with tooLargeToUse false, leaving the verdict to
    // decoding.
    if (!readFileStart(path, kPngHeaderBytes, header) || !pngHeaderSize(header, width, height)) return "";
    std::string problem = pictureSizeProblem(need, width, height);
    if (tooLargeToUse && !problem.empty())
        *tooLargeToUse = int64_t{width} * height > int64_t{need.needed} * need.tileW * need.tileH;
    return problem;
}

LoadProblems loadImages(TerrainTable& terrainTypes, UnitTypeTable& unitTypes, ImageBank& bank,
                        const std::string& folder) {
    // Runs once per table: battleImage holds a backdrop number on entry and a picture handle
    // after.
    LoadProblems problems;
    const int rows = static_cast<int>(terrainTypes.size());
    std::vector<int> mapTiles = cutPicture(folder, mapTilesNeed(terrainTypes), rows, problems);
    std::vector<int> miniTiles = cutPicture(folder, miniTilesNeed(terrainTypes), rows, problems);

    // Every backdrop the picture holds is cut, whichever rows use it.
    const PictureNeed battle = battleTilesNeed(terrainTypes);
    std::vector<int> backdrops = cutPicture(folder, battle, battle.needed, problems, true);

    for (int i = 0; i < rows; ++i) {
        TerrainType& t = terrainTypes[static_cast<size_t>(i)];
        t.image = mapTiles[static_cast<size_t>(i)];
        const int backdrop = t.battleImage;
        t.battleImage = backdrop >= 0 && backdrop < static_cast<int>(backdrops.size())
                            ? backdrops[static_cast<size_t>(backdrop)]
                            : gfx::placeholderImage(kBattleTileSize, kBattleTileSize);
        t.miniImage = miniTiles[static_cast<size_t>(i)];
    }

    const int types = static_cast<int>(unitTypes.size());
    std::vector<int> unitTiles = cutPicture(folder, unitTilesNeed(unitTypes), 2 * types, problems);
    for (int j = 0; j < types; ++j)
        unitTypes[static_cast<size_t>(j)].images = {unitTiles[static_cast<size_t>(2 * j)],
                                                    unitTiles[static_cast<size_t>(2 * j + 1)]};

    bank.cursor = cutPicture(folder, cursorNeed(), 1, problems)[0];
    cutFixed(folder, kCommandPicture, bank.command, problems);
    cutFixed(folder, kMenuPicture, bank.menu, problems);
    cutFixed(folder, kInfoPicture, bank.info, problems);
    cutFixed(folder, kCommandPictureEnglish, bank.commandEnglish, problems);
    cutFixed(folder, kMenuPictureEnglish, bank.menuEnglish, problems);
    return problems;
}

LoadProblems checkLaterPictures(const std::string& folder) {
    LoadProblems problems;
    for (const FixedPicture* picture : {&kTitlePicture, &kTitlePictureEnglish, &kScreenPicture, &kExplosionPicture, &kNumberPicture}) {
        const std::string path = pathIn(folder, picture->file);
        int width = 0;
        int height = 0;
        // Only named here: a picture of the wrong size needs no decoding to be found out.
        std::string problem = pictureHeaderProblem(fixedNeed(*picture), path);
        // Each check runs only when the one before found nothing; the size that probeImage reports
        // is then held to the same need.
        if (problem.empty()) problem = gfx::probeImage(path, width, height);
        if (problem.empty()) problem = pictureSizeProblem(fixedNeed(*picture), width, height);
        if (!problem.empty()) problems.push_back({path, problem});
    }
    return problems;
}

void loadBattleImages(std::vector<int>& explosion, std::vector<int>& numbers, const std::string& folder) {
    // Named at start-up already.
    LoadProblems told;
    explosion = cutFixed(folder, kExplosionPicture, told);
    numbers = cutFixed(folder, kNumberPicture, told);
}

int loadWholePicture(const FixedPicture& picture, const std::string& folder) {
    LoadProblems told;
    // The first tile, which is the whole picture for the 1x1 backdrops.
    return cutFixed(folder, picture, told)[0];
}

void drawScreenBackdrop(int& handle) {
    // The handle starts as kPictureNotLoaded and is loaded on the first draw; later calls reuse
    // it.
    if (handle == kPictureNotLoaded) handle = loadWholePicture(kScreenPicture);
    gfx::image(0, 0, handle, false);
}

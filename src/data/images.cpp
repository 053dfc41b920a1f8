#include "data/images.h"

#include <algorithm>

#include "platform/kit.h"

namespace {

std::string pathIn(const std::string& folder, const char* file) {
    return folder.empty() ? std::string(file) : folder + "/" + file;
}

// Pixel size of a picture, 0 x 0 when it cannot be read. The probe's handle stays loaded: the
// kit cannot release a single picture, and this happens once per run.
void pictureSize(const std::string& path, int& width, int& height) {
    width = 0;
    height = 0;
    int handle = gfx::loadImage(path);
    if (handle < 0 || gfx::imageSize(handle, &width, &height) < 0) {
        width = 0;
        height = 0;
    }
}

// count handles, tile n from the across x down grid; a tile the picture cannot hold stays -1.
std::vector<int> cutTiles(const std::string& path, int count, int across, int down, int tileW, int tileH) {
    std::vector<int> handles;
    if (count > 0 && across > 0 && down > 0) gfx::loadTiles(path, count, across, down, tileW, tileH, handles);
    // The kit hands back count entries, but not when it could not read the file at all.
    handles.resize(static_cast<size_t>(std::max(count, 0)), -1);
    return handles;
}

// The tiles of a picture whose grid follows from its size.
std::vector<int> cutSizedTiles(const std::string& path, int count, int tileSize) {
    int width = 0;
    int height = 0;
    pictureSize(path, width, height);
    return cutTiles(path, count, width / tileSize, height / tileSize, tileSize, tileSize);
}

template <size_t N>
void cutFixed(const std::string& folder, const FixedPicture& picture, std::array<int, N>& out) {
    std::vector<int> tiles = cutTiles(pathIn(folder, picture.file), static_cast<int>(N), picture.across,
                                      picture.down, picture.tileW, picture.tileH);
    std::copy(tiles.begin(), tiles.end(), out.begin());
}

std::vector<int> cutFixed(const std::string& folder, const FixedPicture& picture) {
    return cutTiles(pathIn(folder, picture.file), picture.across * picture.down, picture.across, picture.down,
                    picture.tileW, picture.tileH);
}

}  // namespace

void loadImages(TerrainTable& terrainTypes, UnitTypeTable& unitTypes, ImageBank& bank, const std::string& folder) {
    const int rows = static_cast<int>(terrainTypes.size());
    std::vector<int> mapTiles = cutSizedTiles(pathIn(folder, "img/mapchip.png"), rows, kMapTileSize);

    // Every backdrop is cut, whichever rows use it.
    const std::string battlePath = pathIn(folder, "img/battle.png");
    int battleW = 0;
    int battleH = 0;
    pictureSize(battlePath, battleW, battleH);
    const int battleAcross = battleW / kBattleTileSize;
    const int battleDown = battleH / kBattleTileSize;
    std::vector<int> backdrops =
        cutTiles(battlePath, battleAcross * battleDown, battleAcross, battleDown, kBattleTileSize, kBattleTileSize);

    std::vector<int> miniTiles = cutSizedTiles(pathIn(folder, "img/minimapchip.png"), rows, kMiniTileSize);

    for (int i = 0; i < rows; ++i) {
        TerrainType& t = terrainTypes[i];
        t.image = mapTiles[i];
        const int backdrop = t.battleImage;
        t.battleImage = backdrop >= 0 && backdrop < static_cast<int>(backdrops.size()) ? backdrops[backdrop] : -1;
        t.miniImage = miniTiles[i];
    }

    const int types = static_cast<int>(unitTypes.size());
    std::vector<int> unitTiles = cutSizedTiles(pathIn(folder, "img/unitchip.png"), 2 * types, kUnitTileSize);
    for (int j = 0; j < types; ++j) unitTypes[j].images = {unitTiles[2 * j], unitTiles[2 * j + 1]};

    bank.cursor = gfx::loadImage(pathIn(folder, "img/cursor.png"));
    cutFixed(folder, kCommandPicture, bank.command);
    cutFixed(folder, kMenuPicture, bank.menu);
    cutFixed(folder, kInfoPicture, bank.info);
}

void loadBattleImages(std::vector<int>& explosion, std::vector<int>& numbers, const std::string& folder) {
    explosion = cutFixed(folder, kExplosionPicture);
    numbers = cutFixed(folder, kNumberPicture);
}

void drawScreenBackdrop(int& handle) {
    if (handle == kPictureNotLoaded) handle = gfx::loadImage(kScreenPicture.file);
    gfx::image(0, 0, handle, false);
}

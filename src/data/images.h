// The pictures under img/, cut into tiles once and kept for the whole run. A picture that is
// missing or too small leaves its handles at -1, which the kit draws as nothing; the game goes
// on without a message (vortmark-check is where missing pictures are reported).
#pragma once

#include <string>
#include <vector>

#include "data/records.h"

// Tiles of the pictures whose tile count follows from the tables; their pictures may have any
// size that holds enough tiles.
constexpr int kMapTileSize = 32;     // img/mapchip.png: one tile per terrain row
constexpr int kMiniTileSize = 4;     // img/minimapchip.png: one tile per terrain row
constexpr int kUnitTileSize = 32;    // img/unitchip.png: two tiles per unit type
constexpr int kBattleTileSize = 200; // img/battle.png: every tile, chosen by backdrop number

// A picture of fixed layout: tiles of tileW x tileH, across x down of them.
struct FixedPicture {
    const char* file;  // below the game folder
    int tileW;
    int tileH;
    int across;
    int down;
};
constexpr FixedPicture kCommandPicture{"img/command.png", 64, 32, 1, 5};
constexpr FixedPicture kMenuPicture{"img/menu.png", 64, 32, 1, 4};
constexpr FixedPicture kInfoPicture{"img/infochip.png", 16, 16, 6, 1};
constexpr FixedPicture kExplosionPicture{"img/explosion.png", 32, 32, 16, 1};
constexpr FixedPicture kNumberPicture{"img/number.png", 30, 30, 11, 1};
// The backdrop of the title screen, drawn whole.
constexpr FixedPicture kTitlePicture{"img/title.png", 640, 480, 1, 1};
// The backdrop of the screens between the title and the match, drawn whole.
constexpr FixedPicture kScreenPicture{"img/screen.png", 640, 480, 1, 1};

// A handle of a picture that the screen showing it loads on its first frame.
constexpr int kPictureNotLoaded = -2;
// The backdrop of the screens before a match, loaded into handle on the first call; a picture
// that cannot be read leaves the screen black.
void drawScreenBackdrop(int& handle);

// Start-up, right after the tables: fills the map, minimap and battle tiles of every terrain
// row (the backdrop number in battleImage becomes a handle), the two unit tiles of every unit
// type, and the bank's cursor, command, menu and info pictures. folder is the game folder
// ("" = the working directory).
void loadImages(TerrainTable& terrainTypes, UnitTypeTable& unitTypes, ImageBank& bank,
                const std::string& folder = "");

// The battle display's pictures, cut at its first battle: 16 explosion frames and the 11
// digit tiles.
void loadBattleImages(std::vector<int>& explosion, std::vector<int>& numbers, const std::string& folder = "");

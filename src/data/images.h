// The pictures under img/, cut into tiles once and kept for the whole run. Every picture is read
// whole and held to what the tables ask of it; a tile that a missing, damaged or too small
// picture cannot give is the kit's checkerboard instead, and the loaders name each such picture.
#pragma once

#include <string>
#include <vector>

#include "data/load_problems.h"
#include "data/records.h"
#include "platform/game_folders.h"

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
// The two menus' buttons are pictures of their words: these are the English ones.
constexpr FixedPicture kCommandPictureEnglish{"img/command_en.png", 64, 32, 1, 5};
constexpr FixedPicture kMenuPictureEnglish{"img/menu_en.png", 64, 32, 1, 4};
constexpr FixedPicture kInfoPicture{"img/infochip.png", 16, 16, 6, 1};
constexpr FixedPicture kExplosionPicture{"img/explosion.png", 32, 32, 16, 1};
constexpr FixedPicture kNumberPicture{"img/number.png", 30, 30, 11, 1};
// The backdrop of the title screen, drawn whole.
constexpr FixedPicture kTitlePicture{"img/title.png", 640, 480, 1, 1};
// The same with its subtitle in English.
constexpr FixedPicture kTitlePictureEnglish{"img/title_en.png", 640, 480, 1, 1};
// The backdrop of the screens between the title and the match, drawn whole.
constexpr FixedPicture kScreenPicture{"img/screen.png", 640, 480, 1, 1};
// The map cursor, drawn whole at any size; a cell's size is what stands in for it.
constexpr const char* kCursorFile = "img/cursor.png";

// What one picture must be for the tables: tiles of tileW x tileH, either exactly across x down
// of them (a fixed layout) or, with across 0, any size holding at least `needed`; anySize: drawn
// whole, any size serves (tileW x tileH is then only the size of its stand-in).
struct PictureNeed {
    std::string file;  // below the game folder
    int tileW = 0;
    int tileH = 0;
    int needed = 0;
    int across = 0;
    int down = 0;
    bool anySize = false;
    std::string why;  // what the tiles are for, when their number follows from the tables
};
PictureNeed mapTilesNeed(const TerrainTable& terrainTypes);
PictureNeed miniTilesNeed(const TerrainTable& terrainTypes);
PictureNeed unitTilesNeed(const UnitTypeTable& unitTypes);
// One tile for each backdrop number up to the highest a terrain row uses.
PictureNeed battleTilesNeed(const TerrainTable& terrainTypes);
PictureNeed cursorNeed();
PictureNeed fixedNeed(const FixedPicture& picture);
// Every picture of the game, those loaded at start-up first.
std::vector<PictureNeed> pictureNeeds(const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes);
// What is wrong with a picture of width x height for need, "" when it serves.
std::string pictureSizeProblem(const PictureNeed& need, int width, int height);
// pictureSizeProblem of the size the PNG at path claims in its header, read before a pixel is
// decoded, so that a picture of the wrong size is refused without the seconds and gigabytes a huge
// one takes to decode. "" when it serves, or when there is no header to read (decoding the file
// then names what is wrong with it). tooLargeToUse, when given, tells whether a picture of a
// refused size holds more pixels than need asks for: too large to be worth decoding for the tiles
// it does hold, which the game does with a picture too small.
std::string pictureHeaderProblem(const PictureNeed& need, const std::string& path, bool* tooLargeToUse = nullptr);

// A handle of a picture that the screen showing it loads on its first frame.
constexpr int kPictureNotLoaded = -2;
// A picture drawn whole (the title and screen backdrops), or its stand-in when it cannot be had.
// Says nothing: start-up has already named what is wrong with it (checkLaterPictures).
int loadWholePicture(const FixedPicture& picture, const std::string& folder = gameFolders().shipped);
// The backdrop of the screens before a match, loaded into handle on the first call.
void drawScreenBackdrop(int& handle);

// Start-up, right after the tables: fills the map, minimap and battle tiles of every terrain
// row (the backdrop number in battleImage becomes a handle), the two unit tiles of every unit
// type, and the bank's cursor, command, menu and info pictures. folder holds the shipped
// pictures ("" = the working directory). Returns what is wrong with any of them.
LoadProblems loadImages(TerrainTable& terrainTypes, UnitTypeTable& unitTypes, ImageBank& bank,
                        const std::string& folder = gameFolders().shipped);
// Start-up: reads the pictures that are loaded only when first shown (the backdrops, the battle's
// explosion and digits) to name what is wrong with them before anyone waits for them.
LoadProblems checkLaterPictures(const std::string& folder = gameFolders().shipped);

// The battle display's pictures, cut at its first battle: 16 explosion frames and the 11
// digit tiles.
void loadBattleImages(std::vector<int>& explosion, std::vector<int>& numbers,
                      const std::string& folder = gameFolders().shipped);

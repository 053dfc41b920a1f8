// One function per picture of the game; each returns the finished sheet in the tile order
// the game's picture loader cuts it.
#pragma once

#include "image.h"

#include <string>

constexpr int kMapTile = 32;
constexpr int kSheetAcross = 10;  // tiles per line of the map tile and minimap sheets

// 32 x 32 map tiles, one per terrain row of gamedata/landdata.vmk (17 rows).
Image drawMapChips();
// 4 x 4 minimap cells in the same order.
Image drawMinimapChips();
// 200 x 200 battle backdrops, 4 across and 2 down.
Image drawBattleBackdrops();
// Two 32 x 32 figures per unit type (side 0 red, side 1 blue), facing right.
Image drawUnitChips();
// The 32 x 32 map cursor.
Image drawCursor();
// The five command buttons and the four system menu buttons, 64 x 32 each, top to bottom.
// An empty picture when the font cannot be opened.
Image drawCommandButtons(const std::string& fontPath);
Image drawMenuButtons(const std::string& fontPath);
// The same buttons labelled in English, for the game shown in English.
Image drawCommandButtonsEnglish(const std::string& fontPath);
Image drawMenuButtonsEnglish(const std::string& fontPath);
// Six 16 x 16 icons of the information panel.
Image drawInfoIcons();
// Sixteen 32 x 32 frames of an explosion.
Image drawExplosionFrames();
// Eleven 30 x 30 tiles with the numbers 0 to 10.
Image drawNumberTiles();
// The 640 x 480 backdrop of the title screen, opaque. An empty picture when the font cannot
// be opened.
// The subtitle under the name is in the language of the picture.
Image drawTitleBackdrop(const std::string& fontPath, const std::string& subtitleText);
// The 640 x 480 backdrop of the screens between the title and the match, opaque.
Image drawScreenBackdrop();
// The logo's block capitals (VORTMARK's letters) as a mask, alpha 255 where a letter's face is:
// letters 12 units tall, unit pixels to a unit, gap units apart, pad pixels of margin all round.
Image logoMask(const std::string& word, float unit, float gap, int pad);
// The game's icon for the desktop, size x size.
Image drawAppIcon(int size);

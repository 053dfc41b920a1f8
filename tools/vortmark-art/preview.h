// Preview output of the art generator: enlarged sheets and mock screens that show the
// pictures together the way the game lays them out. For the artist's eyes only.
#pragma once

#include "image.h"

#include <string>

struct Sheets {
    Image mapChips, minimapChips, backdrops, unitChips, cursor, commands, menu, infoIcons, explosion, numbers, title,
        screen, commandsEnglish, menuEnglish, titleEnglish;
};

bool writePreviews(const Sheets& sheets, const std::string& fontPath, const std::string& dir);

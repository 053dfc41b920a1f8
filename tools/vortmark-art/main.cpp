// vortmark-art OUTDIR [--preview DIR] [--icons DIR]
//
// Draws every picture of the game and writes them into OUTDIR (the game reads them from
// game/img/). The pictures are drawn in code from the shared palette with seeded noise only,
// so a run always writes the same files. With --preview, enlarged copies of each sheet and
// mock screens (a match on a small map, a battle, the map choice, the title) are written
// into DIR for judging the pictures together; they are not part of the game. With --icons, the
// game's icon for the desktop's menus is written into DIR in the usual sizes, laid out as the
// icon theme's folders are (DIR/48x48/apps/NAME.png; the install copies them from dist/icons/).
#include "preview.h"
#include "sheets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The desktop's name for the game's icon: its AppStream id, as the desktop entry says.
constexpr const char* kIconName = "org.vortmark.Vortmark";
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

bool writeIcons(const std::string& folder) {
    for (int size : kIconSizes) {
        const std::string sized = folder + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::error_code ignored;
        std::filesystem::create_directories(sized, ignored);
        if (!savePng(drawAppIcon(size), sized + "/" + kIconName + ".png")) return false;
    }
    return true;
}

std::string findFont(const std::string& outDir) {
    const std::vector<std::string> places = {
        "/usr/share/fonts/opentype/unifont/unifont_jp.otf",
        outDir + "/../font/unifont_jp.otf",
        "game/font/unifont_jp.otf",
    };
    for (const std::string& p : places)
        if (std::ifstream(p).good()) return p;
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    std::string previewDir, iconDir;
    bool understood = argc >= 2 && argc % 2 == 0;
    for (int i = 2; understood && i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--preview") previewDir = argv[i + 1];
        else if (option == "--icons") iconDir = argv[i + 1];
        else understood = false;
    }
    if (!understood) {
        std::fprintf(stderr, "usage: vortmark-art OUTDIR [--preview DIR] [--icons DIR]\n");
        return 2;
    }
    const std::string out = argv[1];
    std::error_code ignored;
    std::filesystem::create_directories(out, ignored);
    if (!previewDir.empty()) std::filesystem::create_directories(previewDir, ignored);
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "vortmark-art: SDL start-up failed: %s\n", SDL_GetError());
        return 1;
    }
    const std::string font = findFont(out);
    if (font.empty()) {
        std::fprintf(stderr, "vortmark-art: unifont_jp.otf not found (install fonts-unifont)\n");
        return 1;
    }

    Sheets sheets;
    sheets.mapChips = drawMapChips();
    sheets.minimapChips = drawMinimapChips();
    sheets.backdrops = drawBattleBackdrops();
    sheets.unitChips = drawUnitChips();
    sheets.cursor = drawCursor();
    sheets.commands = drawCommandButtons(font);
    sheets.menu = drawMenuButtons(font);
    sheets.commandsEnglish = drawCommandButtonsEnglish(font);
    sheets.menuEnglish = drawMenuButtonsEnglish(font);
    sheets.infoIcons = drawInfoIcons();
    sheets.explosion = drawExplosionFrames();
    sheets.numbers = drawNumberTiles();
    sheets.title = drawTitleBackdrop(font, "ターン制タクティクス");
    sheets.titleEnglish = drawTitleBackdrop(font, "Turn-Based Tactics");
    sheets.screen = drawScreenBackdrop();

    const std::pair<const char*, const Image*> files[] = {
        {"mapchip.png", &sheets.mapChips},   {"minimapchip.png", &sheets.minimapChips},
        {"battle.png", &sheets.backdrops},   {"unitchip.png", &sheets.unitChips},
        {"cursor.png", &sheets.cursor},      {"command.png", &sheets.commands},
        {"menu.png", &sheets.menu},          {"infochip.png", &sheets.infoIcons},
        {"command_en.png", &sheets.commandsEnglish}, {"menu_en.png", &sheets.menuEnglish},
        {"explosion.png", &sheets.explosion}, {"number.png", &sheets.numbers},
        {"title.png", &sheets.title},        {"title_en.png", &sheets.titleEnglish},
        {"screen.png", &sheets.screen},
    };
    int failures = 0;
    for (const auto& [name, img] : files) {
        std::string path = out + "/" + name;
        if (img->w == 0 || !savePng(*img, path)) {
            std::fprintf(stderr, "vortmark-art: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    if (!previewDir.empty() && failures == 0 && !writePreviews(sheets, font, previewDir)) {
        std::fprintf(stderr, "vortmark-art: cannot write the previews into %s\n", previewDir.c_str());
        ++failures;
    }
    if (!iconDir.empty() && !writeIcons(iconDir)) {
        std::fprintf(stderr, "vortmark-art: cannot write the icons into %s\n", iconDir.c_str());
        ++failures;
    }
    TTF_Quit();
    SDL_Quit();
    return failures == 0 ? 0 : 1;
}

/*
 * Builds mock game screens and enlarged copies of the generated sheets, and writes each one as a
 * PNG so the art can be judged in place. The map screen draws the mock map and its units first,
 * and the match, menu and battle views are layered on top of it. A single 16 px font is opened in
 * writePreviews and shared through Text for every label; if it fails to open, pictures are still
 * written, only without text. The return value is false if any save failed.
 */
#include "preview.h"

#include "palette.h"
#include "sheets.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <vector>

namespace {

// The mock map is 20 columns by 15 rows of 32 px cells, so it fills this screen exactly.
constexpr int kScreenW = 640;
constexpr int kScreenH = 480;

// Terrain rows of the shipped table by a letter, for drawing mock maps by hand.
int terrainOf(char c) {
    // An index picks the same terrain in mapChips and minimapChips, since both sheets share one
    // order. An unknown letter falls back to 0, the plain field.
    switch (c) {
        case '.': return 0;
        case 'F': return 1;
        case 'M': return 2;
        case '~': return 3;
        case '=': return 4;
        case 'r': return 5;
        case 'N': return 6;
        case 'H': return 7;
        case 'h': return 8;
        case 'q': return 9;
        case 'C': return 10;
        case 'c': return 11;
        case 'w': return 12;
        case 'K': return 13;
        case 'k': return 14;
        case 'x': return 15;
        case 'v': return 16;
        default: return 0;
    }
}

const std::vector<std::string> kMockMap = {
    "~~~~~~..FFF...MMMM.M",
    "~~~~~..FFFF..MMM.MMM",
    "~~~~.CK..F....=====q",
    "~~~..H=====..=...F..",
    "~~~~..=..FF..=.FFF..",
    "~~~...=..F.rrr=rr...",
    "~~...x=rrrr..=..rrrr",
    "~~..rrr....w.=...v..",
    "~~.rr..=====N====...",
    "~..r...=.MM...FF=.c.",
    "~.rr...=.MMM..FF=.kc",
    "~.r..FF=..M.x....=..",
    "~~r.FFF=....q...h=..",
    "~~r..FF=====.....===",
    "~~~r........FF..MM..",
};

// type and side select the unit chip at 2 * type + side, so the two sides of one type sit next to
// each other. acted units are drawn dimmed.
struct MockUnit {
    int x, y, type, side;
    bool acted;
};

const std::vector<MockUnit> kMockUnits = {
    {6, 3, 0, 0, false}, {7, 5, 2, 0, true},  {8, 8, 3, 0, false}, {2, 6, 4, 0, false}, {10, 8, 5, 0, false},
    {17, 7, 1, 0, false}, {16, 12, 0, 1, false}, {15, 10, 3, 1, false}, {14, 9, 4, 1, false}, {18, 10, 5, 1, true},
    {12, 13, 2, 1, false}, {12, 11, 1, 1, false}, {12, 3, 0, 1, false},
};

// Tiles are counted row by row across the sheet. For example, with a 256 px sheet and 32 px tiles,
// index 10 gives across 8, so x 64 and y 32.
Image tile(const Image& sheet, int index, int w, int h) {
    int across = sheet.w / w;
    return crop(sheet, (index % across) * w, (index / across) * h, w, h);
}

// This halves the colour channels and leaves alpha alone: 255 becomes 128 and 200 becomes 100.
void dimmed(Image& img) {
    for (Rgba& p : img.px) {
        p.r = uint8_t(p.r * 128 / 255);
        p.g = uint8_t(p.g * 128 / 255);
        p.b = uint8_t(p.b * 128 / 255);
    }
}

struct Text {
    TTF_Font* font = nullptr;
    // Each inked pixel of the solid render is copied fully opaque in the one colour. Nothing is
    // drawn when there is no font, so the screens stay usable without labels.
    void draw(Image& img, int x, int y, const std::string& s, Rgba colour = pal::white) const {
        if (!font || s.empty()) return;
        SDL_Surface* r = TTF_RenderUTF8_Solid(font, s.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255});
        if (!r) return;
        SDL_Surface* c = SDL_ConvertSurfaceFormat(r, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(r);
        for (int j = 0; j < c->h; ++j)
            for (int i = 0; i < c->w; ++i) {
                const uint8_t* p = static_cast<const uint8_t*>(c->pixels) + j * c->pitch + i * 4;
                if (p[3]) img.set(x + i, y + j, Rgba{p[0], p[1], p[2], 255});
            }
        SDL_FreeSurface(c);
    }
};

Image mapScreen(const Sheets& s) {
    Image screen(kScreenW, kScreenH, rgb(0x000000));
    for (size_t y = 0; y < kMockMap.size(); ++y)
        for (size_t x = 0; x < kMockMap[y].size(); ++x)
            blit(screen, tile(s.mapChips, terrainOf(kMockMap[y][x]), 32, 32), int(x) * 32, int(y) * 32);
    // Units are drawn after all the terrain so they sit on top of it.
    for (const MockUnit& u : kMockUnits) {
        Image t = tile(s.unitChips, 2 * u.type + u.side, 32, 32);
        if (u.acted) dimmed(t);
        blit(screen, t, u.x * 32, u.y * 32);
    }
    return screen;
}

void infoPanel(Image& screen, const Sheets& s, const Text& text, int cursorX, int cursorY) {
    // The panels move away from the cursor: in the left half of the map (x < 10) the terrain box
    // goes to x 560 and the unit box to x 460, otherwise to 0 and 80.
    const int xt = cursorX < 10 ? 560 : 0, xu = cursorX < 10 ? 460 : 80;
    const int terrain = terrainOf(kMockMap[size_t(cursorY)][size_t(cursorX)]);
    // There are 17 names, one for each index terrainOf can return, 0 to 16.
    const char* names[] = {"平地", "森", "山", "海", "道路", "川", "司令部", "司令部", "司令部", "都市", "都市", "都市", "工場", "工場", "工場", "廃墟", "空き地"};
    const char* unitNames[] = {"歩兵", "工兵", "偵察車", "戦車", "攻撃ヘリ", "重戦車"};
    const MockUnit* unit = nullptr;
    // If two units shared a cell, the last one listed would be shown.
    for (const MockUnit& u : kMockUnits)
        if (u.x == cursorX && u.y == cursorY) unit = &u;
    // The boxes are half-transparent black and run from y 380 down to the screen's bottom edge at
    // 480.
    blendRect(screen, xt, 380, 80, 100, rgb(0x000000, 128));
    if (unit) blendRect(screen, xu, 380, 100, 100, rgb(0x000000, 128));
    text.draw(screen, xt, 380, names[terrain]);
    blit(screen, tile(s.mapChips, terrain, 32, 32), xt, 396);
    blit(screen, tile(s.infoIcons, 0, 16, 16), xt, 428);
    text.draw(screen, xt + 16, 428, "20");
    blit(screen, tile(s.infoIcons, 2, 16, 16), xt, 444);
    // Only indices 6 to 14, the headquarters, city and factory rows, show 15; every other terrain
    // shows --.
    text.draw(screen, xt + 16, 444, terrain >= 6 && terrain <= 14 ? "15" : "--");
    if (!unit) return;
    text.draw(screen, xu, 380, unitNames[unit->type]);
    blit(screen, tile(s.unitChips, 2 * unit->type + unit->side, 32, 32), xu, 396);
    // Each entry is {icon index, x offset, y}, laying out two columns, at offsets 0 and 50;
    // values[i] is the number printed beside icon entry i.
    const int icons[][3] = {{0, 0, 428}, {1, 0, 444}, {3, 0, 460}, {4, 50, 428}, {5, 50, 444}};
    const char* values[] = {"60", "80", "10", "8", "70"};
    for (int i = 0; i < 5; ++i) {
        blit(screen, tile(s.infoIcons, icons[i][0], 16, 16), xu + icons[i][1], icons[i][2]);
        text.draw(screen, xu + icons[i][1] + 16, icons[i][2], values[i]);
    }
}

void menuColumn(Image& screen, const Image& sheet, int count, int x, int selection) {
    for (int i = 0; i < count; ++i) blit(screen, tile(sheet, i, 64, 32), x, 40 + 32 * i);
    // The translucent white box marks the selected button, as the game does, which is why the
    // button plates are kept dark.
    blendRect(screen, x, 40 + 32 * selection, 64, 32, rgb(0xffffff, 100));
}

// type and side pick the unit chip, backdrop picks a 200 px backdrop tile, and before and after
// are the figure counts (hit points) before and after the exchange.
struct BattleSide {
    int type, side, backdrop, before, after;
};

// The battle display at frame f: veil, backdrops, the figure formation, explosions, numbers.
Image battleScreen(const Sheets& s, const BattleSide& a, const BattleSide& d, int f) {
    Image screen = mapScreen(s);
    blendRect(screen, 0, 0, kScreenW, kScreenH, rgb(0x000000, 128));
    blit(screen, tile(s.backdrops, a.backdrop, 200, 200), 120, 140);
    blit(screen, tile(s.backdrops, d.backdrop, 200, 200), 320, 140);
    const Image ua = tile(s.unitChips, 2 * a.type + a.side, 32, 32);
    const Image ud = mirrored(tile(s.unitChips, 2 * d.type + d.side, 32, 32));
    // Figure k is shown while k <= before; from frame 72 only the survivors k > before - after
    // remain. For {before 10, after 8} at frame 80, figures 3 to 10 are shown.
    auto shown = [f](int k, const BattleSide& u) { return k <= u.before && (f < 72 || k > u.before - u.after); };
    // The figures that are lost, k <= before - after, are covered by the blast during frames 60 to
    // 105.
    auto boom = [f](int k, const BattleSide& u) { return f >= 60 && f <= 105 && k <= u.before - u.after; };
    // The blast frame advances every 3 frames: frames 60 to 105 give tiles 0 to 15, and frame 66
    // gives tile 2.
    const Image blast = tile(s.explosion, f >= 60 && f <= 105 ? (f - 60) / 3 : 0, 32, 32);
    for (int r = 0; r < 5; ++r) {
        // Five rows from y 240 down, with i = 5 - r, so the top row holds figures 5 and 10 and the
        // bottom row holds 1 and 6. The low numbers, which are lost first, stand in the inner
        // column nearer the centre.
        const int y = 240 + 16 * r, i = 5 - r;
        const struct { int k; const BattleSide* u; const Image* img; int x; } places[] = {
            {i, &a, &ua, 230 + 16 * r}, {i + 5, &a, &ua, 190 + 16 * r}, {i, &d, &ud, 410 - 16 * r}, {i + 5, &d, &ud, 450 - 16 * r}};
        for (const auto& p : places)
            if (shown(p.k, *p.u)) blit(screen, *p.img, p.x, y);
        // Within each row all figures are drawn before any blast, so a blast can cover a
        // neighbouring figure.
        for (const auto& p : places)
            if (boom(p.k, *p.u)) blit(screen, blast, p.x, y);
    }
    // The shown hit points fall by one every 5 frames from frame 60 until they reach after. For
    // before 10 and after 8, frame 63 shows 9 and frame 66 shows 8.
    auto shownNumber = [f](const BattleSide& u) {
        int n = u.before;
        for (int g = 60; g < f; g += 5)
            if (n > u.after) --n;
        return n;
    };
    // The two 30 px numbers meet at the screen's centre line, x 320.
    blit(screen, tile(s.numbers, shownNumber(a), 30, 30), 290, 110);
    blit(screen, tile(s.numbers, shownNumber(d), 30, 30), 320, 110);
    return screen;
}

Image mapChoiceScreen(const Sheets& s, const Text& text) {
    Image screen(kScreenW, kScreenH, rgb(0x000000));
    text.draw(screen, 0, 0, "マップファイルを選択してください");
    const char* names[] = {"river_valley", "twin_cities", "coast"};
    for (int i = 0; i < 3; ++i) text.draw(screen, 20, 40 + 20 * i, names[i]);
    // The half-white bar marks the first name as selected.
    blendRect(screen, 20, 40, 180, 16, rgb(0xffffff, 128));
    for (size_t r = 0; r < kMockMap.size(); ++r) {
        const int w = int(kMockMap[r].size());
        // Cell c goes at x 639 - 4 * (w - c), which sets the preview against the right edge; for w
        // = 20 the first cell sits at 559.
        for (int c = 0; c < w; ++c) blit(screen, tile(s.minimapChips, terrainOf(kMockMap[r][size_t(c)]), 4, 4), 639 - 4 * (w - c), 4 * int(r));
    }
    // The same preview enlarged, to judge the cells.
    Image mini(4 * 20, 4 * 15);
    for (size_t r = 0; r < kMockMap.size(); ++r)
        for (size_t c = 0; c < kMockMap[r].size(); ++c) blit(mini, tile(s.minimapChips, terrainOf(kMockMap[r][c]), 4, 4), int(c) * 4, int(r) * 4);
    // The 80 by 60 preview becomes 320 by 240 at (300, 120), which fits inside the screen.
    blit(screen, scaled(mini, 4), 300, 120);
    return screen;
}

// The title menu over its backdrop: white lines with a one-pixel black edge, the first one
// under the half-white highlight bar.
Image titleScreen(const Sheets& s, const Text& text) {
    Image screen = s.title;
    const char* lines[] = {"ゲームスタート", "セーブデータのロード", "キーコンフィグ"};
    // Drawing black at all eight one-pixel offsets before the white pass leaves a one-pixel black
    // edge around each letter.
    for (int i = 0; i < 3; ++i)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) text.draw(screen, 20 + dx, 20 + 20 * i + dy, lines[i], rgb(0x000000));
    for (int i = 0; i < 3; ++i) text.draw(screen, 20, 20 + 20 * i, lines[i]);
    // The 181 by 17 bar highlights the first line.
    blendRect(screen, 20, 20, 181, 17, rgb(0xffffff, 128));
    return screen;
}

// A sheet enlarged on a grey checkerboard, so see-through pixels show.
Image enlarged(const Image& sheet, int factor) {
    Image out(sheet.w * factor, sheet.h * factor);
    // The checker squares are 8 output pixels whatever the factor, so the grid never lines up with
    // the enlarged pixels.
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) out.set(x, y, ((x / 8 + y / 8) % 2) ? rgb(0x8a8f98) : rgb(0x6c717a));
    blit(out, scaled(sheet, factor), 0, 0);
    return out;
}

}  // namespace

bool writePreviews(const Sheets& s, const std::string& fontPath, const std::string& dir) {
    Text text;
    text.font = TTF_OpenFont(fontPath.c_str(), 16);
    bool ok = true;
    // savePng comes before && so every file is still written after a failure, and ok then stays
    // false.
    auto save = [&](const Image& img, const char* name) { ok = savePng(img, dir + "/" + name) && ok; };

    Image match = mapScreen(s);
    // The unit list puts a side 0 tank at cell (8, 8), on a road, so both info panels appear.
    const int cx = 8, cy = 8;
    blit(match, s.cursor, cx * 32, cy * 32);
    // Five command buttons at x 540, with the third (Attack in both label sets) selected.
    menuColumn(match, s.commands, 5, 540, 2);
    infoPanel(match, s, text, cx, cy);
    save(match, "mock_match.png");

    Image menu = mapScreen(s);
    // Cell (15, 10) is in the right half, so the panels move left; the menu at x 90 is drawn first
    // and is overlapped by the unit box from y 380.
    blit(menu, s.cursor, 15 * 32, 10 * 32);
    menuColumn(menu, s.menu, 4, 90, 1);
    infoPanel(menu, s, text, 15, 10);
    save(menu, "mock_menu.png");

    // Each side is {type, side, backdrop, before, after}. Frames 63 to 96 fall inside the blast
    // window of 60 to 105, and frames 80 and 96 are after survivors are thinned at 72.
    save(battleScreen(s, {3, 0, 0, 10, 8}, {0, 1, 1, 7, 2}, 66), "mock_battle_plains_forest.png");
    save(battleScreen(s, {4, 0, 2, 9, 9}, {2, 1, 3, 10, 0}, 80), "mock_battle_mountain_sea.png");
    save(battleScreen(s, {5, 1, 4, 10, 6}, {1, 0, 5, 6, 3}, 63), "mock_battle_town_river.png");
    save(battleScreen(s, {4, 1, 6, 8, 8}, {5, 0, 7, 10, 4}, 96), "mock_battle_ruins_dusk.png");
    save(mapChoiceScreen(s, text), "mock_map_choice.png");
    const Image title = titleScreen(s, text);
    save(title, "mock_title.png");
    // Crops the title's menu corner and enlarges it threefold to check the text edges.
    save(scaled(crop(title, 0, 0, 260, 110), 3), "mock_title_menu_x3.png");
    save(scaled(s.title, 2), "title_x2.png");

    save(enlarged(s.mapChips, 3), "mapchip_x3.png");
    save(enlarged(s.minimapChips, 12), "minimapchip_x12.png");
    save(enlarged(s.unitChips, 4), "unitchip_x4.png");
    save(enlarged(s.cursor, 6), "cursor_x6.png");
    save(enlarged(s.commands, 4), "command_x4.png");
    save(enlarged(s.menu, 4), "menu_x4.png");
    save(enlarged(s.infoIcons, 6), "infochip_x6.png");
    save(enlarged(s.explosion, 3), "explosion_x3.png");
    save(enlarged(s.numbers, 3), "number_x3.png");
    if (text.font) TTF_CloseFont(text.font);
    return ok;
}

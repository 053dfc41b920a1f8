// A small match for the human-turn tests: terrain rows laid out as in the shipped table (so the
// headquarters rows are 7 and 8 and owners come in groups of three), four unit types, maps drawn
// as text, pictures cut from a sheet made on the spot (tile k shows red k + 1, so both the draw
// log and the pixels tell which picture was drawn), and frames driven by keys on the headless
// kit with a clock that moves only when a test says so.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/hud/frame_show_draw.h"
#include "app/hud/match_overlays.h"
#include "app/scene_loop.h"
#include "config/input.h"
#include "config/key_bindings.h"
#include "config/temp_folder.h"
#include "data/match_setup.h"
#include "data/tiled_png.h"
#include "match/executor.h"
#include "match/player_update.h"
#include "match/system_menu.h"
#include "match/turn_scratch.h"
#include "match/unit_commands.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "key_codes.h"

// Default key codes.

enum Row {
    Plain = 0,
    Forest = 1,
    Mountain = 2,
    Sea = 3,
    Road = 4,
    River = 5,
    HqNeutral = 6,
    Hq0 = 7,
    Hq1 = 8,
    CityNeutral = 9,
    City0 = 10,
    City1 = 11,
    FactoryNeutral = 12,
    Factory0 = 13,
    Factory1 = 14,
    Ruins = 15,
    Lot = 16,
};
constexpr int kRowCount = 17;

enum Kind { Infantry = 0, Engineer = 1, Scout = 2, Tank = 3 };

// Tiles of the picture sheet.
constexpr int kTerrainTile = 0;    // + row
constexpr int kBackdropTile = 20;  // + row
constexpr int kUnitTile = 40;      // + 2 x kind + side
constexpr int kCursorTile = 50;
constexpr int kCommandTile = 51;   // 5 command pictures
constexpr int kMenuTile = 56;      // 4 system menu pictures
constexpr int kInfoTile = 60;      // 6 info icons
constexpr int kExplosionTile = 70; // 16 explosion frames
constexpr int kNumberTile = 90;    // 11 number tiles
constexpr int kSheetAcross = 16;
constexpr int kSheetDown = 8;

inline TerrainTable testTerrain() {
    TerrainTable t(kRowCount);
    auto plainRow = [&](int row, const char* name, int defence, std::array<int, 3> cost) {
        TerrainType& r = t[static_cast<size_t>(row)];
        r.name = name;
        r.defence = defence;
        r.wreckTo = row;
        r.moveCost = cost;
    };
    plainRow(Plain, "平地", 0, {1, 1, 1});
    plainRow(Forest, "森", 20, {2, 3, 1});
    plainRow(Mountain, "山", 30, {3, 99, 1});
    plainRow(Sea, "海", 0, {99, 99, 1});
    plainRow(Road, "道路", 0, {1, 1, 1});
    plainRow(River, "川", 0, {2, 99, 1});
    auto group = [&](int base, const char* name, int defence, int durability, int flags) {
        for (int owner = 0; owner < 3; ++owner) {
            TerrainType& r = t[static_cast<size_t>(base + owner)];
            r.name = name;
            r.defence = defence;
            r.durability = durability;
            r.wreckTo = Ruins;
            r.owner = owner;
            r.income = 1;
            r.flags = flags;
            r.moveCost = {1, 1, 1};
        }
    };
    group(HqNeutral, "司令部", 30, 50, 0);
    group(CityNeutral, "都市", 20, 30, 0);
    group(FactoryNeutral, "工場", 20, 30, kFactoryFlag);
    plainRow(Ruins, "廃墟", 10, {1, 2, 1});
    t[Ruins].buildTo = CityNeutral;
    plainRow(Lot, "空き地", 0, {1, 1, 1});
    t[Lot].buildTo = FactoryNeutral;
    return t;
}

inline UnitTypeTable testUnitTypes() {
    auto type = [](const char* name, int price, int move, int moveType, int attack, int defence, int role, int fuel,
                   int ammo) {
        UnitType u;
        u.name = name;
        u.price = price;
        u.move = move;
        u.moveType = moveType;
        u.attack = attack;
        u.defence = defence;
        u.role = role;
        u.maxFuel = fuel;
        u.maxAmmo = ammo;
        u.maxHp = 10;
        return u;
    };
    return {type("歩兵", 1000, 3, 0, 40, 30, 1, 99, 9), type("工兵", 1500, 3, 0, 20, 30, 2, 99, 5),
            type("偵察車", 4000, 8, 1, 50, 40, 0, 80, 9), type("戦車", 7000, 6, 1, 80, 60, 0, 70, 8)};
}

// Map text: one character per cell.
inline int rowForCode(char c) {
    const std::string codes = ".fm~=rhABcCDxXYuv";
    size_t at = codes.find(c);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

// The sheet of test pictures, written once per run.
inline const std::string& pictureSheetPath() {
    static TempFolder folder;
    static std::string path = [] {
        std::string p = folder.file("sheet.png");
        writeTiledPng(p, kSheetAcross, kSheetDown, 32, 32);
        return p;
    }();
    return path;
}

class MatchTest : public ::testing::Test {
public:
    void SetUp() override {
        // A folder of its own to work in, with gamedata/ for the autosave of a person's turn.
        std::filesystem::create_directories(workFolder.path / "gamedata");
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(workFolder.path);
        headless::use();
        ASSERT_EQ(sys::init(), 0);
        gfx::setTarget(-2);
        headless::setAutoAdvance(0);
        headless::setTicks(100000);
        ASSERT_EQ(gfx::loadTiles(pictureSheetPath(), kSheetAcross * kSheetDown, kSheetAcross, kSheetDown, 32, 32,
                                 tiles),
                  0);
        game.terrainTypes = testTerrain();
        for (int r = 0; r < kRowCount; ++r) {
            game.terrainTypes[static_cast<size_t>(r)].image = tiles[static_cast<size_t>(kTerrainTile + r)];
            game.terrainTypes[static_cast<size_t>(r)].battleImage = tiles[static_cast<size_t>(kBackdropTile + r)];
        }
        game.unitTypes = testUnitTypes();
        for (int k = 0; k < static_cast<int>(game.unitTypes.size()); ++k)
            game.unitTypes[static_cast<size_t>(k)].images = {tile(kUnitTile + 2 * k), tile(kUnitTile + 2 * k + 1)};
        game.images.cursor = tile(kCursorTile);
        for (int i = 0; i < 5; ++i) game.images.command[static_cast<size_t>(i)] = tile(kCommandTile + i);
        for (int i = 0; i < 4; ++i) game.images.menu[static_cast<size_t>(i)] = tile(kMenuTile + i);
        for (int i = 0; i < 6; ++i) game.images.info[static_cast<size_t>(i)] = tile(kInfoTile + i);
        game.battle.picturesLoaded = true;
        for (int i = 0; i < 16; ++i) game.battle.explosion.push_back(tile(kExplosionTile + i));
        for (int i = 0; i < 11; ++i) game.battle.numbers.push_back(tile(kNumberTile + i));
        setDefaultBindings(game.inputs, game.bindings);
        newMatch(game.units, game.map, game.players, game.images, game.inputs);
        // Two people at one keyboard; nothing counts as held from before the test.
        game.players[1].type = Human;
        for (PlayerInput& in : game.inputs) {
            in.keysPrev.fill(0);
            in.padPrev = 0;
        }
        game.scene = Scene::Match;
        game.currentSide = 0;
        game.settings.computerPace = kPaceFast;
    }
    void TearDown() override {
        sys::end();
        std::error_code ignored;
        std::filesystem::current_path(previousFolder, ignored);
    }

    int tile(int k) const { return tiles[static_cast<size_t>(k)]; }

    void setMap(const std::vector<std::string>& rows) {
        game.map.clear();
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            game.map.emplace_back();
            for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x) {
                int row = rowForCode(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
                EXPECT_GE(row, 0) << "unknown map code at " << x << "," << y;
                const TerrainType& t = game.terrainTypes[static_cast<size_t>(std::max(row, 0))];
                game.map.back().push_back(MapCell{x, y, std::max(row, 0), t.durability, t.image});
            }
        }
    }
    // A plain map of the given size.
    void setPlainMap(int width, int height) {
        setMap(std::vector<std::string>(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.')));
    }
    void setCell(int x, int y, int row, int durability) {
        MapCell& c = game.map[static_cast<size_t>(y)][static_cast<size_t>(x)];
        c.terrain = row;
        c.durability = durability;
        c.image = game.terrainTypes[static_cast<size_t>(row)].image;
    }
    const MapCell& cell(int x, int y) const { return game.map[static_cast<size_t>(y)][static_cast<size_t>(x)]; }
    // The pixel where a cell is drawn: a map no larger than the 20 x 15 window stands in the middle
    // of the screen; a larger one fills it from the view's origin.
    Cell screenOf(int x, int y) const {
        const int w = static_cast<int>(game.map.empty() ? 0 : game.map[0].size());
        const int h = static_cast<int>(game.map.size());
        if (w <= 20 && h <= 15) return {(640 - 32 * w) / 2 + 32 * x, (480 - 32 * h) / 2 + 32 * y};
        return {32 * (x - game.mapView.viewX), 32 * (y - game.mapView.viewY)};
    }

    // A fresh unit with full supplies; returns its index in the side's list.
    int addUnit(int side, int kind, int x, int y) {
        const UnitType& t = game.unitTypes[static_cast<size_t>(kind)];
        game.units[static_cast<size_t>(side)].push_back(
            Unit{x, y, false, kind, t.maxHp, t.maxFuel, t.maxAmmo, t.images[static_cast<size_t>(side)]});
        return static_cast<int>(game.units[static_cast<size_t>(side)].size()) - 1;
    }
    Unit& unit(int side, int index) {
        return game.units[static_cast<size_t>(side)][static_cast<size_t>(index)];
    }
    Player& me() { return game.players[static_cast<size_t>(game.currentSide)]; }
    TurnScratch& scratch() { return game.scratch; }
    int now() const { return sys::ticks(); }

    TempFolder workFolder;
    std::filesystem::path previousFolder;

    static void hold(const std::vector<int>& keys) {
        headless::clearKeys();
        for (int k : keys) headless::setKey(k, true);
    }
    // One match frame of the side to move (map view, its update, then the panels over them), ms
    // after the previous frame and with exactly these keys down; the hand-over after TurnEnded is
    // left out.
    UpdateResult step(const std::vector<int>& keys = {}, int ms = 16) {
        hold(keys);
        headless::advance(ms);
        gfx::clear();
        Player& p = me();
        Cell view = game.mapView.draw(game.units, game.map, p.cursorX, p.cursorY);
        game.show.items.clear();
        SideFrame frame{game.units, game.map, game.unitTypes, game.terrainTypes, game.players, game.scratch, game.battle};
        frame.view = ViewPlacement{view[0], view[1], game.mapView.left, game.mapView.top};
        frame.show = &game.show;
        const UpdateResult result = updateSide(p, frame);
        drawFrameShow(game.show, p, game.unitTypes, game.battle, game.mapView.placement());
        drawMatchOverlays(game, game.mapView.placement(), sys::ticks());
        return result;
    }
    // The unit of the side to move at from attacks the cell to, carried out as the executor does
    // once its walk has ended there: the battle is fought, and the side's mode is Battle.
    void attack(Cell from, Cell to) {
        Player& p = me();
        p.selSide = p.side;
        p.selIndex = -1;
        const auto& own = game.units[static_cast<size_t>(p.side)];
        for (size_t i = 0; i < own.size(); ++i)
            if (own[i].x == from[0] && own[i].y == from[1]) p.selIndex = static_cast<int>(i);
        ASSERT_GE(p.selIndex, 0) << "no unit of the side to move at the attacker's cell";
        game.scratch.move = Command{};
        game.scratch.move.kind = CommandKind::Move;
        game.scratch.move.side = p.side;
        game.scratch.move.unit = p.selIndex;
        FrameContext f{p, game.units, game.map, game.unitTypes, game.terrainTypes, game.players, 0, 0,
                       game.scratch, game.battle, sys::ticks(), nullptr, nullptr, nullptr};
        ASSERT_EQ(finishMove(f, UnitAction::Attack, to), "");
        ASSERT_EQ(p.mode, Battle);
    }
    // One pass of the real frame loop, hand-over included.
    bool loopFrame(const std::vector<int>& keys = {}, int ms = 16) {
        hold(keys);
        headless::advance(ms);
        return runFrame(game);
    }

    // Browse -> UnitSelected on the unit at (x, y).
    void selectAt(int x, int y) {
        me().cursorX = x;
        me().cursorY = y;
        step({}, 100);
        step({kKeyReturn}, 100);
        step();
        ASSERT_EQ(me().mode, UnitSelected);
    }
    // UnitSelected -> Moving -> CommandMenu with its items built, the unit standing on (x, y).
    void moveSelectedTo(int x, int y) {
        me().cursorX = x;
        me().cursorY = y;
        step({kKeyReturn});
        ASSERT_EQ(me().mode, Moving);
        for (int i = 0; i < 300 && me().mode == Moving; ++i) step();
        ASSERT_EQ(me().mode, CommandMenu);
        step();
        ASSERT_NE(scratch().menuItems, 0);
    }
    // The command menu of the unit at (fromX, fromY) after a move to (toX, toY).
    void openCommandMenu(int fromX, int fromY, int toX, int toY) {
        selectAt(fromX, fromY);
        moveSelectedTo(toX, toY);
    }
    // Highlights the given item of the open menu by its bit.
    void highlight(int bit) {
        int rank = 0;
        for (int b = 0; b < bit; ++b) rank += (scratch().menuItems >> b) & 1;
        ASSERT_TRUE((scratch().menuItems >> bit) & 1) << "item " << bit << " not offered";
        scratch().menuSelection = rank;
    }

    // Handles of the pictures drawn in the last frame, in order.
    static std::vector<int> drawnHandles() {
        std::vector<int> out;
        for (const auto& d : headless::images()) out.push_back(d.handle);
        return out;
    }
    static bool drawnAt(int handle, int x, int y) {
        for (const auto& d : headless::images())
            if (d.handle == handle && d.x == x && d.y == y) return true;
        return false;
    }
    static bool textAt(const std::string& text, int x, int y) {
        for (const auto& t : headless::texts())
            if (t.text == text && t.x == x && t.y == y) return true;
        return false;
    }

    Game game;
    std::vector<int> tiles;
};

// Red, green and blue of a pixel.
inline int redOf(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int greenOf(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int blueOf(uint32_t p) { return static_cast<int>(p & 0xFF); }
// The colour a sheet tile shows (see tiled_png.h).
inline uint32_t tileColour(int k) { return (static_cast<uint32_t>(k + 1) << 16) | 0x8040u; }
// src over dst at opacity alpha / 255, one channel.
inline int blended(int src, int dst, int alpha) { return (src * alpha + dst * (255 - alpha)) / 255; }

/*
 * Tests the kit that draws, reads input and keeps time, mostly through its headless backend.
 * KitTest selects headless before sys::init, and clears the canvas and logs. Each test then draws
 * with gfx and reads the results back through headless: pixels, the logs of texts and images, text
 * overflows and frame fingerprints. The virtual clock, keys, pads and dialog answers are scripted
 * there too. WindowBackend runs the real window backend on SDL's dummy video driver, pushing SDL
 * events and pumping them between frames. Free-standing tests cover file listing, CP932 text, the
 * scancode-to-game-code table and SDL's virtual game controllers.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/records.h"
#include "platform/backend.h"
#include "platform/controllers.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace fs = std::filesystem;

namespace {

// Writes a w x h PNG whose left half is left and right half is right (ARGB).
std::string writePng(const fs::path& dir, const std::string& name, int w, int h, uint32_t left, uint32_t right) {
    // In ARGB8888 each pixel is one uint32_t laid out as 0xAARRGGBB, so left and right go in as
    // given. pitch counts bytes and may exceed w*4, so a row starts every pitch/4 pixels. With w =
    // 8, x from 0 to 3 is left and x from 4 to 7 is right.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* pixels = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[y * (s->pitch / 4) + x] = x < w / 2 ? left : right;
    std::string path = (dir / name).string();
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

// Shifts 16, 8 and 0 give red, green and blue; for example, (0xC8C8C8 >> 16) & 0xFF is 200.
int channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// One step of slack per channel absorbs rounding in blending and brightness: 200 * 128 / 255 is
// 100.39, and either 100 or 101 passes.
void expectNear(uint32_t actual, int r, int g, int b) {
    EXPECT_NEAR(channel(actual, 16), r, 1) << std::hex << actual;
    EXPECT_NEAR(channel(actual, 8), g, 1) << std::hex << actual;
    EXPECT_NEAR(channel(actual, 0), b, 1) << std::hex << actual;
}

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at once out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("vortmark_kit_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // headless::use has to come before sys::init for init to bring up the headless backend;
        // clear then starts every test on a black canvas with empty logs.
        headless::use();
        ASSERT_EQ(sys::init(), 0);
        gfx::clear();
    }
    void TearDown() override {
        sys::end();
        fs::remove_all(dir);
    }
    fs::path dir;
};

// rect takes two corners, and setBlend(1, 128) mixes the next fill at alpha 128. Over red 200 the
// blue 200 gives red 200 * 127 / 255 ≈ 99 and blue 200 * 128 / 255 ≈ 100, only for x below 50; x =
// 80 keeps its red.
TEST_F(KitTest, HalfTransparentRectangleBlendsWithWhatIsBelow) {
    gfx::rect(0, 0, 100, 100, gfx::color(200, 0, 0));
    gfx::setBlend(1, 128);
    gfx::rect(0, 0, 50, 100, gfx::color(0, 0, 200));
    gfx::setBlend(0, 255);
    gfx::rect(60, 0, 70, 10, gfx::color(0, 200, 0));
    expectNear(headless::pixel(10, 10), 200 * 127 / 255, 0, 200 * 128 / 255);
    expectNear(headless::pixel(80, 10), 200, 0, 0);
    // Blending off again: an opaque rectangle replaces the colour.
    expectNear(headless::pixel(65, 5), 0, 200, 0);
}

// Corners (10,10) and (20,20) fill x and y from 10 to 19, so a rectangle's width is x2 - x1 with
// no extra pixel.
TEST_F(KitTest, RectangleExcludesItsRightAndBottomEdge) {
    gfx::rect(10, 10, 20, 20, gfx::color(255, 255, 255));
    expectNear(headless::pixel(19, 19), 255, 255, 255);
    expectNear(headless::pixel(20, 19), 0, 0, 0);
    expectNear(headless::pixel(19, 20), 0, 0, 0);
}

// Brightness stays in force until it is set again, scaling each channel of a picture: 200 at 128
// becomes about 100. The second draw at 255 shows the picture unchanged.
TEST_F(KitTest, BrightnessDimsPicturesUntilSetBack) {
    std::string path = writePng(dir, "solid.png", 8, 8, 0xFFC8C8C8, 0xFFC8C8C8);
    int handle = gfx::loadImage(path);
    ASSERT_GE(handle, 0);
    gfx::setBrightness(128, 128, 128);
    gfx::image(0, 0, handle, true);
    gfx::setBrightness(255, 255, 255);
    gfx::image(20, 0, handle, true);
    expectNear(headless::pixel(2, 2), 200 * 128 / 255, 200 * 128 / 255, 200 * 128 / 255);
    expectNear(headless::pixel(22, 2), 200, 200, 200);
}

TEST_F(KitTest, TransparentPixelsShowTheBackgroundAndMirroringFlips) {
    // The left half has alpha 0, so the green fill shows through at x = 1. Drawn mirrored at x =
    // 20, the 8-pixel picture puts its blue half at x 20 to 23 and its clear half at 24 to 27.
    std::string path = writePng(dir, "half.png", 8, 4, 0x00000000, 0xFF0000FF);
    int handle = gfx::loadImage(path);
    ASSERT_GE(handle, 0);
    gfx::rect(0, 0, 40, 10, gfx::color(0, 255, 0));
    gfx::image(0, 0, handle, true);
    gfx::imageMirrored(20, 0, handle, true);
    expectNear(headless::pixel(1, 1), 0, 255, 0);   // transparent left half
    expectNear(headless::pixel(6, 1), 0, 0, 255);   // blue right half
    expectNear(headless::pixel(21, 1), 0, 0, 255);  // mirrored: blue now on the left
    expectNear(headless::pixel(26, 1), 0, 255, 0);
    // Every image draw is logged with its mirroring, the second one here being the mirrored one.
    ASSERT_EQ(headless::images().size(), 2u);
    EXPECT_TRUE(headless::images()[1].mirrored);
}

// The arguments are the tile count, tiles across, tiles down, and the tile width and height. The
// 8x4 sheet cut into 4x2 tiles holds 2 across and 2 down, so four handles are valid and the fifth
// requested is -1. Numbering runs across first, so tile 1 is the top right, green.
TEST_F(KitTest, TilesAreNumberedAcrossThenDownAndMissingOnesStayInvalid) {
    std::string path = writePng(dir, "sheet.png", 8, 4, 0xFFFF0000, 0xFF00FF00);
    std::vector<int> tiles;
    ASSERT_EQ(gfx::loadTiles(path, 5, 2, 2, 4, 2, tiles), 0);
    ASSERT_EQ(tiles.size(), 5u);
    int w = 0, h = 0;
    for (int i = 0; i < 4; ++i) {
        ASSERT_GE(tiles[i], 0);
        EXPECT_EQ(gfx::imageSize(tiles[i], &w, &h), 0);
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 2);
    }
    EXPECT_EQ(tiles[4], -1);  // the picture holds only 2 x 2 tiles
    gfx::image(0, 0, tiles[1], true);
    expectNear(headless::pixel(1, 0), 0, 255, 0);  // tile 1 is the right (green) half
    // A sheet that fails to load returns -1 and still fills tiles with -1 at the requested count,
    // 3 here, so every index a caller asked for exists.
    EXPECT_EQ(gfx::loadTiles((dir / "missing.png").string(), 3, 3, 1, 4, 4, tiles), -1);
    EXPECT_EQ(tiles, std::vector<int>(3, -1));
    gfx::image(0, 0, -1, true);  // drawing an invalid handle draws nothing and does not crash
}

// The last argument of gfx::text is the edge colour, here black 0. The counted area runs from 98
// to 214 across and from 98 to 117 down: seven 16-pixel characters plus 2 pixels of outline on
// each side. textf formats like printf, so "%6d" of 250 logs three blanks before 250, and shown
// finds a text by a part of it.
TEST_F(KitTest, TextIsLoggedAndDrawnWithAnOutlineWhenAnEdgeColourIsGiven) {
    gfx::rect(0, 0, 640, 480, gfx::color(255, 0, 0));
    gfx::text(100, 100, "ゲームスタート", gfx::color(255, 255, 255), 0);
    gfx::textf(100, 200, gfx::color(255, 255, 255), "%6d", 250);
    ASSERT_EQ(headless::texts().size(), 2u);
    EXPECT_EQ(headless::texts()[1].text, "   250");
    EXPECT_TRUE(headless::shown("スタート"));
    int white = 0, black = 0;
    for (int y = 98; y < 118; ++y)
        for (int x = 98; x < 100 + 7 * 16 + 2; ++x) {
            uint32_t p = headless::pixel(x, y);
            if (p == 0xFFFFFF) ++white;
            if (p == 0x000000) ++black;
        }
    EXPECT_GT(white, 50);
    EXPECT_GT(black, 50);
    // Nothing is drawn right of the seven full-width characters (16 px each).
    for (int y = 100; y < 116; ++y) EXPECT_EQ(headless::pixel(100 + 7 * 16 + 3, y), 0xFF0000u);
}

// The window shows a frame again only when its fingerprint differs from the one shown: the same
// drawing gives the same fingerprint, and any change to what is drawn, where, or how, another.
// What each text covers (8 px per CP932 byte of its widest line, 16 px a line, blanks at a line's
// end not counted) against the innermost box standing when it was drawn, the screen when none.
TEST_F(KitTest, ATextThatRunsOutOfItsBoxIsFoundWithTheBoxItWasMeantToFit) {
    // A TextBox holds from its construction to the end of its scope. Each text is measured against
    // the innermost box standing, and the screen when none stands.
    const gfx::Color white = gfx::color(255, 255, 255);
    {
        const gfx::TextBox panel(100, 100, 200, 160);
        gfx::text(100, 100, "fits its box", white);    // 12 bytes: 96 px
        gfx::text(104, 116, "攻撃ヘリ反撃です", white);  // 16 bytes from 104: 232, past 200
        gfx::text(100, 144, "two\nlines", white);        // its second line reaches 176, past 160
        {
            const gfx::TextBox column(100, 120, 132, 136);
            gfx::text(100, 120, "four    ", white);  // 32 px: the blanks after it take no room
            gfx::text(100, 120, "fifth", white);     // 40 px in a column of 32
        }
        // "after" covers x from 140 to 180 and y from 130 to 146, inside the panel once the column
        // has closed, so it is not reported.
        gfx::text(140, 130, "after", white);  // the panel again once the column is gone
    }
    // "off the screen" is 14 bytes, so 112 px, running from 600 to 712 past the screen's 640. "x"
    // starts at -8, left of the screen. "  " is only blanks, so it measures 0 and is never
    // reported.
    gfx::text(600, 0, "off the screen", white);
    gfx::text(-8, 464, "x", white);
    gfx::text(0, 0, "  ", white);  // nothing to see, nothing to fit

    std::vector<std::string> found;
    for (const headless::TextShown& t : headless::overflows()) found.push_back(t.text);
    // Overflows come back in the order they were drawn.
    EXPECT_EQ(found, (std::vector<std::string>{"攻撃ヘリ反撃です", "two\nlines", "fifth", "off the screen", "x"}));
    const std::vector<headless::TextShown> overflows = headless::overflows();
    ASSERT_EQ(overflows.size(), 5u);
    // Covered areas and boxes are written as (x1,y1)-(x2,y2), with the right and bottom edges
    // exclusive, as for rect.
    EXPECT_EQ(headless::describeOverflow(overflows[0]), "\"攻撃ヘリ反撃です\" covers (104,116)-(232,132) beyond its box (100,100)-(200,160)");
    EXPECT_EQ(headless::describeOverflow(overflows[2]), "\"fifth\" covers (100,120)-(140,136) beyond its box (100,120)-(132,136)");
    EXPECT_EQ(headless::describeOverflow(overflows[3]), "\"off the screen\" covers (600,0)-(712,16) beyond its box (0,0)-(640,480)");
}

// draw clears and repaints the whole frame each time, so two drawings differ only in the one field
// a Frame sets apart. handle -2 stands for the first picture, whose handle is not known when the
// struct's defaults are written.
TEST_F(KitTest, AFramesFingerprintChangesWithEveryChangeToItsPictureAndOnlyThen) {
    const int picture = gfx::loadImage(writePng(dir, "p.png", 8, 8, 0xFFFF0000u, 0xFF00FF00u));
    const int other = gfx::loadImage(writePng(dir, "q.png", 8, 8, 0xFF0000FFu, 0xFF00FF00u));
    ASSERT_GE(other, 0);
    struct Frame {
        const char* what;
        int rectX = 10;
        gfx::Color colour = 0x808080;
        int blend = 255;
        int bright = 255;
        int handle = -2;  // the first picture
        bool mirrored = false;
        const char* text = "Vortmark";
    };
    auto draw = [&](const Frame& f) {
        gfx::clear();
        if (f.blend < 255) gfx::setBlend(1, f.blend);
        gfx::rect(f.rectX, 10, 50, 50, f.colour, true);
        // setBlend(0, 0) turns blending back off after the rectangle, and brightness returns to
        // 255 after the picture, so the text is drawn the same in every frame.
        gfx::setBlend(0, 0);
        gfx::setBrightness(f.bright, f.bright, f.bright);
        const int handle = f.handle == -2 ? picture : f.handle;
        if (f.mirrored)
            gfx::imageMirrored(60, 10, handle, true);
        else
            gfx::image(60, 10, handle, true);
        gfx::setBrightness(255, 255, 255);
        gfx::text(100, 100, f.text, gfx::color(255, 255, 255));
        return kit::frameFingerprint();
    };
    const uint64_t first = draw(Frame{"as first drawn"});
    EXPECT_EQ(draw(Frame{"the same again"}), first);
    const Frame changed[] = {
        {.what = "a rectangle moved", .rectX = 11},
        {.what = "another colour", .colour = 0x808081},
        {.what = "half transparent", .blend = 128},
        {.what = "dimmed", .bright = 128},
        {.what = "another picture", .handle = other},
        {.what = "mirrored", .mirrored = true},
        {.what = "another text", .text = "Vortmarc"},
    };
    // Even a change of one step of blue (0x808081) or of one letter of the text must change the
    // fingerprint.
    for (const Frame& f : changed) EXPECT_NE(draw(f), first) << f.what;
}

TEST_F(KitTest, ClearEmptiesTheCanvasAndTheLogs) {
    gfx::rect(0, 0, 10, 10, gfx::color(255, 255, 255));
    gfx::text(0, 0, "x", 0xFFFFFF);
    gfx::clear();
    EXPECT_EQ(headless::pixel(5, 5), 0u);
    EXPECT_TRUE(headless::texts().empty());
}

// setAutoAdvance(16) moves the virtual clock 16 ms at each present. pump returns 0 until a close
// is requested, then -1. A message box with nothing queued answers its default, No for
// kBoxYesNoDefaultNo; a queued answer is taken once. The caption is messageBox's second argument.
TEST_F(KitTest, VirtualClockCloseAndDialogAnswers) {
    headless::setAutoAdvance(16);
    int start = sys::ticks();
    gfx::present();
    EXPECT_EQ(sys::ticks() - start, 16);
    EXPECT_EQ(sys::pump(), 0);
    headless::requestClose();
    EXPECT_EQ(sys::pump(), -1);

    EXPECT_EQ(sys::messageBox("a", "b", sys::kBoxYesNoDefaultNo), sys::kIdNo);
    headless::queueMessageAnswer(sys::kIdYes);
    EXPECT_EQ(sys::messageBox("c", "d", sys::kBoxYesNoDefaultNo), sys::kIdYes);
    ASSERT_EQ(headless::messages().size(), 2u);
    EXPECT_EQ(headless::messages()[1].caption, "d");

    // lineString returns 2 when nothing is queued and leaves the name as it was. It returns 1 and
    // sets the name when a line is queued, and -1 for 33 bytes in a field of 32. lineNumber with
    // nothing queued returns 100, just past its range of 0 to 99.
    std::string name = "old";
    EXPECT_EQ(in::lineString(60, 100, 32, name, true), 2);  // nothing queued: cancelled
    EXPECT_EQ(name, "old");
    headless::queueLineString(1, "赤軍");
    EXPECT_EQ(in::lineString(60, 100, 32, name, true), 1);
    EXPECT_EQ(name, "赤軍");
    headless::queueLineString(1, std::string(33, 'a'));  // longer than the field allows
    EXPECT_EQ(in::lineString(60, 100, 32, name, true), -1);
    EXPECT_EQ(in::lineNumber(60, 100, 0, 99, true), 100);
}

// Ticks are ints that wrap. From -16, 200 ms later the counter stands at 184, and from 0x7FFFFFF0
// the counter passes the sign bit. elapsedSince must still return the true difference, 200 and
// 0x20.
TEST_F(KitTest, ClockDifferencesStayRightAcrossTheCounterWrap) {
    headless::setAutoAdvance(0);
    headless::setTicks(-16);  // 16 ms before the 32-bit counter wraps
    int stamp = sys::ticks();
    headless::advance(200);
    EXPECT_EQ(elapsedSince(sys::ticks(), stamp), 200);
    headless::setTicks(0x7FFFFFF0);  // and across the sign bit
    stamp = sys::ticks();
    headless::advance(0x20);
    EXPECT_EQ(elapsedSince(sys::ticks(), stamp), 0x20);
}

// setKey holds a key down until it is released. Pads count from 1; padCount is 0 until one is set,
// and a pad that is absent reads 0 bits.
TEST_F(KitTest, PadsAndKeysComeFromTheScript) {
    uint8_t keys[256];
    headless::setKey(28, true);
    in::keys(keys);
    EXPECT_EQ(keys[28], 1);
    EXPECT_EQ(keys[1], 0);
    EXPECT_EQ(in::padCount(), 0);
    EXPECT_EQ(in::pad(1), 0u);
    headless::setPad(1, 0x11);
    EXPECT_EQ(in::padCount(), 1);
    EXPECT_EQ(in::pad(1), 0x11u);
    EXPECT_EQ(in::pad(2), 0u);
}

// A tapped key is down in the samples of the current frame and up after the next present. A tapped
// pad press waits for the next present and is gone after the one after it. atFrame runs its
// callback as that frame is presented, so key 1 reads up before both presents and down only after
// frame next + 1.
TEST_F(KitTest, ATapIsSeenByTheNextFrameOnlyAndScheduledInputArrivesWithItsFrame) {
    uint8_t keys[256];
    headless::tapKey(28);
    headless::tapPad(1, 0x10);
    in::keys(keys);
    EXPECT_EQ(keys[28], 1);
    EXPECT_EQ(in::pad(1), 0u) << "the button's press waits for the next frame";
    gfx::present();
    in::keys(keys);
    EXPECT_EQ(keys[28], 0);
    EXPECT_EQ(in::pad(1), 0x10u);
    gfx::present();
    EXPECT_EQ(in::pad(1), 0u);

    // Input for the frames a modal loop runs on its own.
    const int next = headless::framesPresented() + 1;
    headless::atFrame(next + 1, [] { headless::setKey(1, true); });
    for (int frame = next; frame <= next + 1; ++frame) {
        in::keys(keys);
        EXPECT_EQ(keys[1], 0) << "before frame " << frame;
        gfx::present();
        ASSERT_EQ(sys::pump(), 0);
    }
    in::keys(keys);
    EXPECT_EQ(keys[1], 1);
}

// The window's own backend on SDL's dummy video driver, fed with events as the system would
// send them.
class WindowBackend : public ::testing::Test {
protected:
    // The dummy driver lets sys::init open its window with no display. It is set before init and
    // unset after end so that it reaches no other test.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(sys::init(), 0);
    }
    void TearDown() override {
        sys::end();
        unsetenv("SDL_VIDEODRIVER");
    }
    // Builds a keyboard event as the system sends it, with sym taken from the scancode, and queues
    // it for the next pump.
    static void key(SDL_Scancode scancode, bool down, bool repeat = false, Uint16 modifiers = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        e.key.keysym.mod = modifiers;
        SDL_PushEvent(&e);
    }
    // Samples the game's key array once and reports whether the game's code reads down.
    static bool down(int code) {
        uint8_t keys[256];
        in::keys(keys);
        return keys[code] == 1;
    }
};

// Z is game code 44. Its press and release come in the same pump, yet the next frame sees it down
// in every sample and the frame after sees it up. A repeat event for Down, code 208, is no press.
TEST_F(WindowBackend, AKeyPressedAndReleasedBetweenTwoFramesIsDownInTheNextSampleOnly) {
    gfx::present();
    key(SDL_SCANCODE_Z, true);
    key(SDL_SCANCODE_Z, false);
    ASSERT_EQ(sys::pump(), 0);
    EXPECT_TRUE(down(44));
    EXPECT_TRUE(down(44)) << "every sample of the same frame sees it";
    gfx::present();
    ASSERT_EQ(sys::pump(), 0);
    EXPECT_FALSE(down(44));

    // The system's repeats of a held key are not taps: the game paces held keys itself.
    key(SDL_SCANCODE_DOWN, true, true);
    ASSERT_EQ(sys::pump(), 0);
    EXPECT_FALSE(down(208));
}

// F11 and Alt+Return each switch the display and are kept from the key array. A present before
// each pair starts a new frame, so no earlier tap is still seen when down is checked.
TEST_F(WindowBackend, F11AndAltReturnSwitchTheDisplayAndAreNotTakenAsPresses) {
    gfx::present();
    ASSERT_FALSE(sys::fullscreen());
    key(SDL_SCANCODE_F11, true);
    key(SDL_SCANCODE_F11, false);
    ASSERT_EQ(sys::pump(), 0);
    EXPECT_TRUE(sys::fullscreen());
    EXPECT_FALSE(down(87));
    gfx::present();
    key(SDL_SCANCODE_RETURN, true, false, KMOD_LALT);
    key(SDL_SCANCODE_RETURN, false);
    ASSERT_EQ(sys::pump(), 0);
    EXPECT_FALSE(sys::fullscreen());
    EXPECT_FALSE(down(28)) << "the Return of Alt+Return does not decide";
    // Return alone is a press as ever.
    gfx::present();
    key(SDL_SCANCODE_RETURN, true);
    key(SDL_SCANCODE_RETURN, false);
    ASSERT_EQ(sys::pump(), 0);
    EXPECT_TRUE(down(28));
    EXPECT_FALSE(sys::fullscreen());
}

// Only regular files whose names end in exactly ".vmk" are listed: the folder sub.vmk, "A2.VMK"
// and "Z.vmk.bak" are not. The result is sorted by name, and a folder that does not exist returns
// false.
TEST(ListFiles, OnlyMatchingFilesSortedByName) {
    fs::path dir = fs::temp_directory_path() / ("vortmark_list_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sub.vmk");
    for (const char* name : {"b.vmk", "a.vmk", "c.txt", "A2.VMK", "Z.vmk.bak"}) std::ofstream(dir / name) << "1";
    std::vector<std::string> names;
    ASSERT_TRUE(sys::listFiles(dir.string(), ".vmk", names));
    EXPECT_EQ(names, (std::vector<std::string>{"a.vmk", "b.vmk"}));  // A2.VMK would not open as A2.vmk
    EXPECT_FALSE(sys::listFiles((dir / "none").string(), ".vmk", names));
    fs::remove_all(dir);
}

// Each sample must come back unchanged, and cp932Length must equal the encoded size. Full-width
// characters take 2 bytes and ASCII and half-width katakana 1: "の勝利です" is 5 × 2 = 10, and the
// other long sample is 12 × 2 + 3 = 27. A character with no CP932 form fails the conversion but is
// still counted, as 2 bytes, so "a😀b" is 4.
TEST(TextEncoding, Cp932RoundTripAndLengths) {
    const std::string samples[] = {"Red", "の勝利です", "決定ボタンで次に進みます...", "ｱｲｳ", "重戦車"};
    for (const std::string& s : samples) {
        std::string cp932;
        ASSERT_TRUE(sys::utf8ToCp932(s, cp932)) << s;
        EXPECT_EQ(sys::cp932ToUtf8(cp932), s);
        EXPECT_EQ(sys::cp932Length(s), static_cast<int>(cp932.size()));
    }
    EXPECT_EQ(sys::cp932Length("の勝利です"), 10);
    EXPECT_EQ(sys::cp932Length("決定ボタンで次に進みます..."), 27);
    EXPECT_EQ(sys::cp932Length("ｱ"), 1);  // half-width katakana is one byte
    std::string cp932;
    EXPECT_FALSE(sys::utf8ToCp932("a😀", cp932));
    EXPECT_EQ(sys::cp932Length("a😀b"), 4);
    // CP932, not plain Shift_JIS: the wave dash and the full-width tilde differ.
    ASSERT_TRUE(sys::utf8ToCp932("～", cp932));
    EXPECT_EQ(cp932, "\x81\x60");
    // Bytes that are no CP932 come through as a mark instead of vanishing.
    EXPECT_EQ(sys::cp932ToUtf8("A\x81"), "A?");
}

struct KeyCase {
    SDL_Scancode scancode;
    int code;
};

class KeyCodes : public ::testing::TestWithParam<KeyCase> {};

// Scancodes without a game code give -1, as F13 does in the table.
TEST_P(KeyCodes, ScancodeMapsToTheGamesCode) {
    EXPECT_EQ(kit::keyCodeForScancode(GetParam().scancode), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyCodes,
                         ::testing::Values(KeyCase{SDL_SCANCODE_ESCAPE, 1}, KeyCase{SDL_SCANCODE_RETURN, 28},
                                           KeyCase{SDL_SCANCODE_Z, 44}, KeyCase{SDL_SCANCODE_LSHIFT, 42},
                                           KeyCase{SDL_SCANCODE_UP, 200}, KeyCase{SDL_SCANCODE_LEFT, 203},
                                           KeyCase{SDL_SCANCODE_RIGHT, 205}, KeyCase{SDL_SCANCODE_DOWN, 208},
                                           KeyCase{SDL_SCANCODE_KP_ENTER, 156}, KeyCase{SDL_SCANCODE_F12, 88},
                                           KeyCase{SDL_SCANCODE_INTERNATIONAL3, 125},
                                           KeyCase{SDL_SCANCODE_DELETE, 211}, KeyCase{SDL_SCANCODE_PAUSE, 197},
                                           KeyCase{SDL_SCANCODE_F13, -1}));

TEST(KeyCodes, EveryNamedKeyCanBeTyped) {
    // The key codes that have a name on the key configuration screen. 144-146 (^ @ :) come from
    // a Japanese layout and cannot be reached on the default one this test runs with.
    const int named[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16, 17, 18, 19,
                         20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37,
                         38, 39, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57,
                         58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 70, 71, 72, 73, 74, 75, 76,
                         77, 78, 79, 80, 81, 82, 83, 87, 88, 125, 156, 157, 181, 184, 197, 199, 200,
                         201, 203, 205, 207, 208, 209, 210, 211};
    // Game codes index the 256-byte key array, so every code the table can give must be below 256,
    // and each named code must be reached by some scancode.
    bool reachable[256] = {};
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        int code = kit::keyCodeForScancode(static_cast<SDL_Scancode>(sc));
        if (code >= 0) {
            ASSERT_LT(code, 256);
            reachable[code] = true;
        }
    }
    for (int code : named) EXPECT_TRUE(reachable[code]) << code;
}

TEST(Joypads, ButtonsSticksAndHotPlugThroughAVirtualController) {
    // No sys::init runs in this test, so the controller subsystem is started here and stopped at
    // the end.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    kit::Controllers pads;
    pads.openAll();
    EXPECT_EQ(pads.count(), 0);
    EXPECT_EQ(pads.bits(1), 0u);

    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Event e;
    while (SDL_PollEvent(&e)) pads.handle(e);
    ASSERT_EQ(pads.count(), 1);

    SDL_GameController* c = SDL_GameControllerOpen(device);
    SDL_Joystick* j = SDL_GameControllerGetJoystick(c);
    struct Case {
        const char* what;
        int button;
        int axis;
        int value;
        uint32_t bits;
    };
    // The d-pad gives bits 1, 2, 4 and 8 for down, left, right and up, and A, B and X give 16, 32
    // and 64. The stick past a threshold reads as the d-pad, but 5000 gives nothing. Each case
    // resets its button or axis and updates, so the next starts from rest.
    const Case cases[] = {
        {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, -1, 0, 1u},
        {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, -1, 0, 2u},
        {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, -1, 0, 4u},
        {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, -1, 0, 8u},
        {"A is button 1", SDL_CONTROLLER_BUTTON_A, -1, 0, 16u},
        {"B is button 2", SDL_CONTROLLER_BUTTON_B, -1, 0, 32u},
        {"X is button 3", SDL_CONTROLLER_BUTTON_X, -1, 0, 64u},
        {"stick down", -1, SDL_CONTROLLER_AXIS_LEFTY, 30000, 1u},
        {"stick left", -1, SDL_CONTROLLER_AXIS_LEFTX, -30000, 2u},
        {"small stick travel", -1, SDL_CONTROLLER_AXIS_LEFTX, 5000, 0u},
    };
    for (const Case& k : cases) {
        if (k.button >= 0) SDL_JoystickSetVirtualButton(j, k.button, 1);
        if (k.axis >= 0) SDL_JoystickSetVirtualAxis(j, k.axis, static_cast<Sint16>(k.value));
        SDL_GameControllerUpdate();
        EXPECT_EQ(pads.bits(1), k.bits) << k.what;
        if (k.button >= 0) SDL_JoystickSetVirtualButton(j, k.button, 0);
        if (k.axis >= 0) SDL_JoystickSetVirtualAxis(j, k.axis, 0);
        SDL_GameControllerUpdate();
    }
    // The presses the events bring, which the kit keeps for the frames (taps.h): a button once
    // as it goes down, a stick once as it crosses into a direction.
    while (SDL_PollEvent(&e)) pads.handle(e);
    // Applies one change, lets SDL update, and ORs together the presses the resulting events bring
    // for a pad. B going down gives 32 and going up gives nothing. The stick moving to -30000
    // enters up (8), and going on to -31000 stays there with no new press. Crossing to 30000
    // enters down (1), and the return to 0 presses nothing.
    auto pressesOf = [&](auto change) {
        change();
        SDL_GameControllerUpdate();
        kit::PadPress all;
        while (SDL_PollEvent(&e)) {
            kit::PadPress p = pads.handle(e);
            if (p.pad != 0) all = {p.pad, all.bits | p.bits};
        }
        return all;
    };
    kit::PadPress p = pressesOf([&] { SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_B, 1); });
    EXPECT_EQ(p.pad, 1);
    EXPECT_EQ(p.bits, 32u);
    EXPECT_EQ(pressesOf([&] { SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_B, 0); }).bits, 0u);
    EXPECT_EQ(pressesOf([&] { SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -30000); }).bits, 8u);
    EXPECT_EQ(pressesOf([&] { SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -31000); }).bits, 0u);
    EXPECT_EQ(pressesOf([&] { SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, 30000); }).bits, 1u);
    EXPECT_EQ(pressesOf([&] { SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, 0); }).bits, 0u);
    SDL_GameControllerClose(c);

    // Detaching the device and draining its events removes the pad: the count falls to 0 and pad 1
    // reads no bits.
    SDL_JoystickDetachVirtual(device);
    while (SDL_PollEvent(&e)) pads.handle(e);
    EXPECT_EQ(pads.count(), 0);
    EXPECT_EQ(pads.bits(1), 0u);
    pads.closeAll();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace

// The mouse as the frames see it (pointer_frames.h), and where the window puts the picture and
// reads the pointer back (picture_area.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/picture_area.h"
#include "platform/pointer_frames.h"

namespace {

using Kind = kit::PointerEvent::Kind;
// Button values compared against held, pressed and clicked below; 0 stands for no button.
constexpr uint32_t L = in::kMouseLeft;
constexpr uint32_t R = in::kMouseRight;

// What one frame should see, after the events that came before it.
struct Seen {
    // The cases below write a Seen as a brace list in this order: {x, y, inside, moved, held,
    // pressed, clicked, wheelY}.
    int x;
    int y;
    bool inside;
    bool moved;
    // held is what is down now, pressed what went down in this frame, and clicked what was let go
    // in this frame without being dragged away. The cases show a 40-pixel drag before the release
    // gives no click, while a 3-pixel shake still does.
    uint32_t held;
    uint32_t pressed;
    uint32_t clicked;
    // The sum of the wheel's notches over this frame's events, starting again at 0 in the next
    // frame: notches of -1 and -2 read as -3.
    int wheelY;
};

struct Frame {
    // Each event is {kind, x, y, button}. All of them are added before this frame is read, and
    // there may be more than one frame shows.
    std::vector<kit::PointerEvent> events;
    Seen seen;
};

struct PointerCase {
    const char* what;
    std::vector<Frame> frames;
};

void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.what; }

class PointerFramesTest : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerFramesTest, EachFrameSeesWhatItShould) {
    kit::PointerFrames pointer;
    int index = 0;
    for (const Frame& f : GetParam().frames) {
        // All the frame's events go in first, and frame() then decides how many of them this frame
        // shows. A press and its release added together show over two frames, as the first case
        // expects.
        for (const kit::PointerEvent& e : f.events) pointer.add(e);
        const in::Mouse& m = pointer.frame();
        const Seen& s = f.seen;
        EXPECT_EQ(m.x, s.x) << "frame " << index;
        EXPECT_EQ(m.y, s.y) << "frame " << index;
        EXPECT_EQ(m.inside, s.inside) << "frame " << index;
        EXPECT_EQ(m.moved, s.moved) << "frame " << index;
        EXPECT_EQ(m.held, s.held) << "frame " << index;
        EXPECT_EQ(m.pressed, s.pressed) << "frame " << index;
        EXPECT_EQ(m.clicked, s.clicked) << "frame " << index;
        EXPECT_EQ(m.wheelY, s.wheelY) << "frame " << index;
        // Asking again in the same frame changes nothing.
        EXPECT_EQ(pointer.frame().pressed, s.pressed) << "frame " << index;
        // frameShown() ends this frame, so events held back from it, and those added next, belong
        // to the following frame.
        pointer.frameShown();
        ++index;
    }
}

// In the first case Move, Press and Release all arrive before frame 0. Frame 0 shows the press
// (held and pressed L), frame 1 the release as clicked L, and frame 2 nothing new at the same
// spot.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerFramesTest,
    ::testing::Values(
        PointerCase{"a click between two frames is seen where it happened, then its release",
                    {{{{Kind::Move, 100, 50, 0}, {Kind::Press, 100, 50, L}, {Kind::Release, 100, 50, L}},
                      {100, 50, true, true, L, L, 0, 0}},
                     {{}, {100, 50, true, false, 0, 0, L, 0}},
                     {{}, {100, 50, true, false, 0, 0, 0, 0}}}},
        PointerCase{"two clicks in one slow frame stay two, each at its own spot",
                    {{{{Kind::Press, 10, 10, L},
                       {Kind::Release, 10, 10, L},
                       {Kind::Move, 300, 200, 0},
                       {Kind::Press, 300, 200, L},
                       {Kind::Release, 300, 200, L}},
                      {10, 10, true, true, L, L, 0, 0}},
                     {{}, {10, 10, true, false, 0, 0, L, 0}},
                     {{}, {300, 200, true, true, L, L, 0, 0}},
                     {{}, {300, 200, true, false, 0, 0, L, 0}}}},
        PointerCase{"a right button dragged away before it is let go is no click",
                    {{{{Kind::Move, 100, 100, 0}, {Kind::Press, 100, 100, R}}, {100, 100, true, true, R, R, 0, 0}},
                     {{{Kind::Move, 140, 100, 0}}, {140, 100, true, true, R, 0, 0, 0}},
                     {{{Kind::Release, 140, 100, R}}, {140, 100, true, false, 0, 0, 0, 0}}}},
        PointerCase{"a hand that shakes a little still clicks",
                    {{{{Kind::Move, 100, 100, 0}, {Kind::Press, 100, 100, R}}, {100, 100, true, true, R, R, 0, 0}},
                     {{{Kind::Move, 103, 98, 0}, {Kind::Release, 103, 98, R}}, {103, 98, true, true, 0, 0, R, 0}}}},
        PointerCase{"the picture moving under a still pointer is no move",
                    {{{{Kind::Move, 100, 100, 0}}, {100, 100, true, true, 0, 0, 0, 0}},
                     {{{Kind::Shift, 60, 90, 0}}, {60, 90, true, false, 0, 0, 0, 0}}}},
        PointerCase{"over a black bar or out of the window the pointer is not on the picture",
                    {{{{Kind::Move, -1, 100, 0}}, {-1, 100, false, true, 0, 0, 0, 0}},
                     {{{Kind::Move, 639, 479, 0}}, {639, 479, true, true, 0, 0, 0, 0}},
                     {{{Kind::Leave, 0, 0, 0}}, {639, 479, false, false, 0, 0, 0, 0}}}},
        PointerCase{"the wheel's notches add up within a frame and start again in the next",
                    {{{{Kind::Wheel, 0, -1, 0}, {Kind::Wheel, 0, -2, 0}}, {-1, -1, false, false, 0, 0, 0, -3}},
                     {{}, {-1, -1, false, false, 0, 0, 0, 0}}}},
        PointerCase{"a button held when the window loses the focus is let go without a click",
                    {{{{Kind::Press, 5, 5, L}}, {5, 5, true, true, L, L, 0, 0}},
                     {{{Kind::LetGo, 0, 0, 0}, {Kind::Release, 5, 5, L}}, {5, 5, true, false, 0, 0, 0, 0}}}}));

TEST(PointerFrames, AModalBoxTakesTheRestOfItsFrame) {
    kit::PointerFrames pointer;
    pointer.add({Kind::Move, 20, 30, 0});
    pointer.add({Kind::Press, 20, 30, L});
    EXPECT_EQ(pointer.frame().pressed, L);
    // settle() drops this frame's pressed and moved, and keeps the position and the held buttons,
    // as checked below.
    pointer.settle();
    const in::Mouse& m = pointer.frame();
    EXPECT_EQ(m.pressed, 0u);
    EXPECT_FALSE(m.moved);
    // Where the pointer is and what is held stay true.
    EXPECT_EQ(m.x, 20);
    EXPECT_EQ(m.held, L);
}

TEST(PointerFrames, AButtonDownWhenTheScreenChangesComesUpWithoutAClick) {
    kit::PointerFrames pointer;
    pointer.add({Kind::Press, 20, 30, R});
    EXPECT_EQ(pointer.frame().pressed, R);
    // After forgetHeld(), the release that follows shows neither held nor clicked.
    pointer.forgetHeld();
    pointer.frameShown();
    pointer.add({Kind::Release, 20, 30, R});
    EXPECT_EQ(pointer.frame().held, 0u);
    EXPECT_EQ(pointer.frame().clicked, 0u);
    // The next click is whole again.
    pointer.frameShown();
    pointer.add({Kind::Press, 20, 30, R});
    pointer.add({Kind::Release, 20, 30, R});
    // The press has to be read in a frame and that frame shown before the release's frame reports
    // the click, so the click is looked for only after frameShown().
    pointer.frame();
    pointer.frameShown();
    EXPECT_EQ(pointer.frame().clicked, R);
}

TEST(PointerFrames, ThePointerHidesForKeysAndComesBackWhenTheMouseIsUsed) {
    kit::PointerFrames pointer;
    EXPECT_TRUE(pointer.shown());
    // keyUsed() hides the pointer. Below, a Shift does not show it again, while a Move or a Wheel
    // event does.
    pointer.keyUsed();
    EXPECT_FALSE(pointer.shown());
    pointer.add({Kind::Shift, 10, 10, 0});
    EXPECT_FALSE(pointer.shown()) << "a window resized under a still mouse";
    pointer.add({Kind::Move, 11, 10, 0});
    EXPECT_TRUE(pointer.shown());
    pointer.keyUsed();
    pointer.add({Kind::Wheel, 0, 1, 0});
    EXPECT_TRUE(pointer.shown());
}

// ---- the picture in the window ----------------------------------------------------------------

struct AreaCase {
    const char* what;
    int outputWidth;
    int outputHeight;
    kit::PictureArea area;
};

void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.what; }

class PictureAreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(PictureAreaTest, TheLargestWholeMultipleCentred) {
    const AreaCase& c = GetParam();
    // The expected values imply a 640 by 480 picture at the largest whole scale that fits,
    // centred. For 1400 x 1000, scale 2 gives 1280 x 960 and offsets (1400-1280)/2 = 60 and
    // (1000-960)/2 = 20. For 1279 x 700 only scale 1 fits, giving 319 and 110 with the half
    // rounded down.
    const kit::PictureArea area = kit::pictureArea(c.outputWidth, c.outputHeight);
    EXPECT_EQ(area.x, c.area.x);
    EXPECT_EQ(area.y, c.area.y);
    EXPECT_EQ(area.scale, c.area.scale);
}

// The scale stays 1 even for 600 x 400, which leaves negative offsets of -20 and -40.
INSTANTIATE_TEST_SUITE_P(Outputs, PictureAreaTest,
                         ::testing::Values(AreaCase{"the window at scale 1", 640, 480, {0, 0, 1}},
                                           AreaCase{"the window at scale 2", 1280, 960, {0, 0, 2}},
                                           AreaCase{"the whole 1400 x 1000 screen", 1400, 1000, {60, 20, 2}},
                                           AreaCase{"a wide screen", 1920, 1080, {320, 60, 2}},
                                           AreaCase{"a window being dragged larger", 1279, 700, {319, 110, 1}},
                                           AreaCase{"a window smaller than the picture", 600, 400, {-20, -40, 1}}));

TEST(PictureArea, EveryPixelOfAGamePixelReadsBackAsIt) {
    const kit::PictureArea area = kit::pictureArea(1400, 1000);
    int x = 0, y = 0;
    for (int px : {60, 61}) {
        // At scale 2, window pixels 60 and 61 both lie in game pixel 0: (60-60)/2 and (61-60)/2
        // are both 0.
        kit::gamePixelAt(area, px, 20, x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }
    // 60 + 2*639 + 1 = 1339 is the last window column of game pixel 639, and 20 + 2*479 + 1 = 979
    // is the last row of game pixel 479.
    kit::gamePixelAt(area, 60 + 2 * 639 + 1, 20 + 2 * 479 + 1, x, y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
    // The bars: the pixel just left of and above the picture, and the one just past it.
    kit::gamePixelAt(area, 59, 19, x, y);
    // 59 - 60 = -1 must read as -1, not 0, so the division rounds down rather than toward zero. A
    // pixel off the picture therefore never lands inside 0..639 or 0..479.
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    // 1340 and 980 are the first window pixels past the picture, and they read as 640 and 480, one
    // beyond the last game pixel.
    kit::gamePixelAt(area, 60 + 1280, 20 + 960, x, y);
    EXPECT_EQ(x, 640);
    EXPECT_EQ(y, 480);
}

}  // namespace

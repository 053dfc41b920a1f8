/*
 * Checks frame by frame what kit::Taps reports as down. Each case queues presses with pressed(),
 * builds the physically held keys into a States array, calls nextFrame() and then apply(), and
 * compares the sources left set in that array with what the frame should see.
 */
#include "platform/taps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int A = 30;
constexpr int B = 48;
constexpr int kDown = 208;
constexpr int kReturn = 28;

// One frame: the presses that came before it, the keys physically down when it reads, and the
// keys it should see down.
struct Frame {
    std::vector<int> presses;
    std::vector<int> held;
    // Compared in ascending source order, because the test collects seen sources by index from 0
    // upward.
    std::vector<int> seen;
};

struct TapCase {
    const char* what;
    std::vector<Frame> frames;
};

// Lets gtest name a failing case by its description.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.what; }

class TapsTest : public ::testing::TestWithParam<TapCase> {};

TEST_P(TapsTest, EachFrameSeesWhatItShould) {
    kit::Taps taps;
    int index = 0;
    for (const Frame& f : GetParam().frames) {
        for (int source : f.presses) taps.pressed(source);
        // Value-initialised, so every source not listed in held starts as up.
        kit::Taps::States states{};
        for (int source : f.held) states[static_cast<size_t>(source)] = 1;
        taps.nextFrame();
        // apply rewrites states in place. In the first case nothing is held, yet the frame must
        // see A from the queued press.
        taps.apply(states);
        std::vector<int> seen;
        for (int s = 0; s < kit::Taps::kSources; ++s)
            if (states[static_cast<size_t>(s)]) seen.push_back(s);
        EXPECT_EQ(seen, f.seen) << "frame " << index;
        ++index;
    }
}

// In the two-taps case, frame 0 sees A, frame 1 sees it up, and frame 2 sees the second press.
INSTANTIATE_TEST_SUITE_P(
    Cases, TapsTest,
    ::testing::Values(
        TapCase{"a tap between two frames is seen once", {{{A}, {}, {A}}, {{}, {}, {}}, {{}, {}, {}}}},
        TapCase{"two taps of a key in one frame are two presses, an up between",
                {{{A, A}, {}, {A}}, {{}, {}, {}}, {{}, {}, {A}}, {{}, {}, {}}}},
        TapCase{"Down Down Return in one slow frame keep their order",
                {{{kDown, kDown, kReturn}, {}, {kDown}},
                 {{}, {}, {}},
                 {{}, {}, {kDown}},
                 {{}, {}, {kReturn}},
                 {{}, {}, {}}}},
        TapCase{"a held key is seen as long as it is held",
                {{{A}, {A}, {A}}, {{}, {A}, {A}}, {{}, {A}, {A}}, {{}, {}, {}}}},
        TapCase{"let go and pressed again within a frame: up for a frame, then down",
                {{{A}, {A}, {A}}, {{A}, {A}, {}}, {{}, {A}, {A}}}},
        TapCase{"a key whose press waits behind another's stays up until its turn",
                {{{A, B}, {A, B}, {A}}, {{}, {A, B}, {A, B}}}},
        TapCase{"joypad buttons are presses like keys",
                {{{kit::Taps::padSource(2, 4), A}, {}, {kit::Taps::padSource(2, 4)}}, {{}, {}, {A}}}}));

}  // namespace

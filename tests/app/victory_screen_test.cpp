#include "app/hud/victory_screen.h"

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/kit.h"

namespace {

class VictoryScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::use();
        ASSERT_EQ(sys::init(), 0);
        gfx::setTarget(-2);
    }
    void TearDown() override { sys::end(); }
};

TEST_F(VictoryScreenTest, LinesAreCentredInThePanelByTheirShiftJisLength) {
    struct Case {
        std::string name;
        int firstX;  // the panel's x + (368 - 8 x (bytes of name + 10)) / 2
    };
    const Case cases[] = {
        {"Player", 100 + 120},  // 6 bytes: a line of 16, 128 pixels
        {"Red", 100 + 132},
        {"赤軍", 100 + 128},    // two full-width characters are 4 bytes, not the 6 of UTF-8
        {"", 100 + 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::clear();
        drawVictoryScreen(c.name, 0, 100, 40);
        const auto& texts = headless::texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, c.name + "の勝利です");
        EXPECT_EQ(texts[0].x, c.firstX);
        EXPECT_EQ(texts[0].y, 52);
        EXPECT_EQ(texts[1].text, "決定ボタンで次に進みます...");
        EXPECT_EQ(texts[1].x, 100 + 76);
        EXPECT_EQ(texts[1].y, 72);
        for (const auto& t : texts) EXPECT_EQ(t.color, gfx::color(255, 255, 255));
    }
}

// The panel darkens its own box only: the map beside it stays as it is.
TEST_F(VictoryScreenTest, ThePanelVeilsItsBoxAndLeavesTheMap) {
    gfx::clear();
    gfx::rect(0, 0, 640, 480, gfx::color(255, 255, 255), true);
    drawVictoryScreen("Red", 1, 100, 40);
    const uint32_t veiled = headless::pixel(110, 150);
    for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((veiled >> shift) & 0xFF), 255 - 208, 1);
    EXPECT_EQ(headless::pixel(99, 150), 0xFFFFFFu);
    EXPECT_EQ(headless::pixel(100 + kVictoryPanelWidth, 150), 0xFFFFFFu);
    EXPECT_EQ(headless::pixel(110, 40 + kVictoryPanelHeight), 0xFFFFFFu);
    // Blending is switched off again: a later rectangle is drawn solid.
    gfx::rect(100, 40, 110, 50, gfx::color(255, 255, 255), true);
    EXPECT_EQ(headless::pixel(105, 45), 0xFFFFFFu);
}

}  // namespace

#include "app/victory_screen.h"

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

TEST_F(VictoryScreenTest, LinesAreCentredByTheirShiftJisLength) {
    struct Case {
        std::string name;
        int firstX;  // (80 - (bytes of name + 10)) x 4
    };
    const Case cases[] = {
        {"Player", 256},  // 6 bytes: a line of 16
        {"Red", 268},
        {"赤軍", 264},    // two full-width characters are 4 bytes, not the 6 of UTF-8
        {"", 280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::clear();
        drawVictoryScreen(c.name);
        const auto& texts = headless::texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, c.name + "の勝利です");
        EXPECT_EQ(texts[0].x, c.firstX);
        EXPECT_EQ(texts[0].y, 230);
        EXPECT_EQ(texts[1].text, "決定ボタンで次に進みます...");
        EXPECT_EQ(texts[1].x, 212);
        EXPECT_EQ(texts[1].y, 250);
        for (const auto& t : texts) EXPECT_EQ(t.color, gfx::color(255, 255, 255));
    }
}

TEST_F(VictoryScreenTest, HalfTransparentBlackVeilsTheMap) {
    gfx::clear();
    gfx::rect(0, 0, 640, 480, gfx::color(255, 255, 255), true);
    drawVictoryScreen("Red");
    // A corner far from the text: white under black at 128 of 255.
    const uint32_t veiled = headless::pixel(5, 5);
    for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((veiled >> shift) & 0xFF), 127, 1);
    // Blending is switched off again: a later rectangle is drawn solid.
    gfx::rect(0, 0, 10, 10, gfx::color(255, 255, 255), true);
    EXPECT_EQ(headless::pixel(5, 5), 0xFFFFFFu);
}

}  // namespace

#include "match/production.h"

#include <string>

#include "config/input.h"
#include "data/sounds.h"
#include "match/cursor.h"
#include "rules/purchase.h"

namespace {

// Movement, attack and defence of each type, in columns between its name and its price.
constexpr int kStatColumns[3] = {256, 296, 336};
constexpr const char* kStatHeadings[3] = {"移動", "攻撃", "防御"};

void drawStatHeadings(gfx::Color colour) {
    gfx::setBlend(1, 128);
    gfx::rect(160, 48, 480, 64, blackColor(), true);
    gfx::setBlend(0, 0);
    for (int c = 0; c < 3; ++c) gfx::text(kStatColumns[c], 48, kStatHeadings[c], colour);
}

// A row the side cannot pay for is drawn dimmed, picture and text alike.
void drawTypeRow(const UnitType& t, int side, int y, bool affordable) {
    const gfx::Color colour = affordable ? whiteColor() : gfx::color(128, 128, 128);
    if (!affordable) gfx::setBrightness(128, 128, 128);
    gfx::image(160, y - 8, t.images[static_cast<size_t>(side)], true);
    gfx::setBrightness(255, 255, 255);
    gfx::textf(192, y, colour, "%s", t.name.c_str());
    const int stats[3] = {t.move, t.attack, t.defence};
    for (int c = 0; c < 3; ++c) gfx::textf(kStatColumns[c] + 8, y, colour, "%3d", stats[c]);
    gfx::textf(384, y, colour, "%6d", t.price);
}

// Why a purchase was taken back.
std::string refusal(int price, int funds) {
    if (price > funds) return "資金が足りません（不足 " + std::to_string(price - funds) + "）";
    return "これ以上ユニットを増やせません（上限 " + std::to_string(kUnitLimit - 1) + "）";
}

}  // namespace

int productionList(FrameContext& f) {
    Player& p = f.player;
    TurnScratch& s = f.scratch;
    gfx::setBlend(1, 128);
    gfx::rect(160, 32, 480, 48, blackColor(), true);
    gfx::rect(160, 64, 480, 448, blackColor(), true);
    gfx::setBlend(0, 0);
    gfx::text(160, 32, "資金", whiteColor(), blackColor());
    gfx::textf(384, 32, whiteColor(), "%6d", p.funds);
    drawStatHeadings(whiteColor());
    const int types = static_cast<int>(f.unitTypes.size());
    for (int i = 0; i < types; ++i) {
        const UnitType& t = f.unitTypes[static_cast<size_t>(i)];
        drawTypeRow(t, p.side, 72 + 32 * i, t.price <= p.funds);
    }
    gfx::setBlend(1, 128);
    gfx::rect(160, (s.productionSelection + 2) * 32, 480, (s.productionSelection + 3) * 32, whiteColor(), true);
    gfx::setBlend(0, 0);

    if (menuTrigger(f, Up) && s.productionSelection > 0) {
        f.stamp();
        --s.productionSelection;
        playSound(Sound::MenuStep);
    }
    if (menuTrigger(f, Down) && s.productionSelection < types - 1) {
        f.stamp();
        ++s.productionSelection;
        playSound(Sound::MenuStep);
    }
    if (!isPressed(f.input(), Decide) || types == 0) return -1;
    f.stamp();
    int chosen = s.productionSelection;
    s.productionSelection = 0;
    return produceUnit(f.units, f.unitTypes, p.side, chosen, p.cursorX, p.cursorY);
}

void productionFrame(FrameContext& f) {
    Player& p = f.player;
    if (isPressed(f.input(), Cancel)) {
        playSound(Sound::Cancel);
        p.mode = Browse;
        return;
    }
    int price = productionList(f);
    if (price == -1) return;
    auto& list = f.units[static_cast<size_t>(p.side)];
    // The unit is placed first and taken back when it cannot be had.
    if (price > p.funds || static_cast<int>(list.size()) >= kUnitLimit) {
        list.pop_back();
        f.notify(refusal(price, p.funds));
        playSound(Sound::Refused);
    } else {
        p.funds -= price;
        playSound(Sound::Purchase);
    }
    p.mode = Browse;
}

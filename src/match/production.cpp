#include "match/production.h"
#include "match/refusal_text.h"
#include "platform/catalog.h"

#include "config/input.h"
#include "config/pointer.h"
#include "data/sounds.h"
#include "match/cursor.h"
#include "match/executor.h"

namespace {

// Movement, attack and defence of each type, in columns between its name and its price, and after
// the price what else it can do.
constexpr int kStatColumns[3] = {256, 296, 336};
constexpr const char* kStatHeadings[3] = {trLater("移動"), trLater("攻撃"), trLater("防御")};
constexpr int kRoleColumn = 440;
// The panel hides the map under it, so the numbers read on any terrain.
gfx::Color panelColour() { return gfx::color(16, 20, 28); }

void drawStatHeadings(gfx::Color colour) {
    gfx::rect(160, 48, 480, 64, panelColour(), true);
    for (int c = 0; c < 3; ++c) gfx::text(kStatColumns[c], 48, tr(kStatHeadings[c]), colour);
    gfx::text(kRoleColumn, 48, tr("役割"), colour);
}

// The roles a player asks about before buying: takes buildings, builds and repairs them.
const char* roleText(const UnitType& t) {
    if (capturesBuildings(t) && buildsAndRepairs(t)) return trLater("占/建");
    if (capturesBuildings(t)) return trLater("占領");
    if (buildsAndRepairs(t)) return trLater("建設");
    return "";
}

// A row the side cannot pay for is drawn dimmed, picture and text alike, still readable.
void drawTypeRow(const UnitType& t, int side, int y, bool affordable) {
    const gfx::Color colour = affordable ? whiteColor() : gfx::color(150, 150, 150);
    if (!affordable) gfx::setBrightness(150, 150, 150);
    gfx::image(160, y - 8, t.images[static_cast<size_t>(side)], true);
    gfx::setBrightness(255, 255, 255);
    gfx::textf(192, y, colour, "%s", tr(t.name).c_str());
    const int stats[3] = {t.move, t.attack, t.defence};
    for (int c = 0; c < 3; ++c) gfx::textf(kStatColumns[c] + 8, y, colour, "%3d", stats[c]);
    gfx::textf(384, y, colour, "%6d", t.price);
    gfx::text(kRoleColumn, y, tr(roleText(t)), affordable ? gfx::color(255, 224, 128) : colour);
}

}  // namespace

int productionList(FrameContext& f) {
    Player& p = f.player;
    TurnScratch& s = f.scratch;
    gfx::rect(160, 32, 480, 48, panelColour(), true);
    gfx::rect(160, 64, 480, 448, panelColour(), true);
    gfx::rect(159, 31, 481, 449, gfx::color(90, 96, 110), false);
    gfx::text(160, 32, tr("資金"), whiteColor(), blackColor());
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

    // The pointer highlights the row it moves onto; a click buys the row it lands on.
    const MenuPointing pointing = pointAtMenu(in::mouse(), {160, 64, 480, 32, types}, s.productionSelection);
    if (pointing.stepped) playSound(Sound::MenuStep);
    if (menuTrigger(f, Up) && s.productionSelection > 0 && !pointing.decide) {
        f.stamp();
        --s.productionSelection;
        playSound(Sound::MenuStep);
    }
    if (menuTrigger(f, Down) && s.productionSelection < types - 1 && !pointing.decide) {
        f.stamp();
        ++s.productionSelection;
        playSound(Sound::MenuStep);
    }
    if ((!isPressed(f.input(), Decide) && !pointing.decide) || types == 0) return -1;
    f.stamp();
    int chosen = s.productionSelection;
    s.productionSelection = 0;
    return chosen;
}

void productionFrame(FrameContext& f) {
    Player& p = f.player;
    if (isPressed(f.input(), Cancel) || rightClicked(in::mouse())) {
        playSound(Sound::Cancel);
        p.mode = Browse;
        return;
    }
    const int chosen = productionList(f);
    if (chosen == -1) return;
    Command buy;
    buy.kind = CommandKind::Buy;
    buy.side = p.side;
    buy.unitType = chosen;
    buy.factory = {p.cursorX, p.cursorY};
    // A purchase the funds or the list cannot take is told why.
    const std::string refusal = buyUnits(f, {buy}, kPlayerAllowance);
    if (!refusal.empty()) {
        f.notify(refusalInLanguage(refusal));
        playSound(Sound::Refused);
    }
    p.mode = Browse;
}

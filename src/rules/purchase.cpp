/*
 * Creates bought units: produceUnit fills a unit from its type's maxima and the side's image and
 * appends it. buyOnCopy does the same and records the matching Buy command, so a planner's list
 * copy and its command list stay in step.
 */
#include "rules/purchase.h"

int produceUnit(UnitLists& units, const UnitTypeTable& unitTypes, int side, int type, int x, int y) {
    const UnitType& t = unitTypes[static_cast<size_t>(type)];
    Unit u;
    u.x = x;
    u.y = y;
    u.acted = true;
    u.type = type;
    u.hp = t.maxHp;
    u.fuel = t.maxFuel;
    u.ammo = t.maxAmmo;
    u.image = t.images[static_cast<size_t>(side)];
    units[static_cast<size_t>(side)].push_back(u);
    return t.price;
}

int buyOnCopy(UnitLists& units, const UnitTypeTable& unitTypes, int side, int type, Cell at,
              std::vector<Command>& purchases) {
    // The same cell serves as the new unit's position and the command's factory.
    const int price = produceUnit(units, unitTypes, side, type, at[0], at[1]);
    Command buy;
    buy.kind = CommandKind::Buy;
    buy.side = side;
    buy.unitType = type;
    buy.factory = at;
    purchases.push_back(buy);
    return price;
}

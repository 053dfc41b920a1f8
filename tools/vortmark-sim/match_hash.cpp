/*
 * Reduces a match position to one 64-bit FNV-1a value over map cells, units, funds and side to
 * move, and prints it as 16 zero-padded hex digits; equal positions give equal text.
 */
#include "match_hash.h"

#include <cstdio>

namespace {

struct Fnv1a {
    uint64_t value = 0xcbf29ce484222325ull;
    // Feeds the four bytes of the number low byte first, so -1 folds in 0xFF four times.
    void add(int32_t number) {
        const auto bits = static_cast<uint32_t>(number);
        for (int shift = 0; shift < 32; shift += 8) {
            value ^= (bits >> shift) & 0xFFu;
            value *= 0x100000001b3ull;
        }
    }
};

}  // namespace

uint64_t matchHash(const GameMap& map, const UnitLists& units, const Players& players, int sideToMove) {
    Fnv1a h;
    // Lengths go in before contents, so rows or lists of other shapes holding the same values hash
    // apart.
    h.add(static_cast<int32_t>(map.size()));
    for (const auto& row : map) {
        h.add(static_cast<int32_t>(row.size()));
        for (const MapCell& cell : row) {
            h.add(cell.terrain);
            h.add(cell.durability);
        }
    }
    for (const auto& list : units) {
        h.add(static_cast<int32_t>(list.size()));
        for (const Unit& u : list) {
            h.add(u.x);
            h.add(u.y);
            h.add(u.acted ? 1 : 0);
            h.add(u.type);
            h.add(u.hp);
            h.add(u.fuel);
            h.add(u.ammo);
        }
    }
    for (const Player& p : players) h.add(p.funds);
    h.add(sideToMove);
    return h.value;
}

std::string hashText(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

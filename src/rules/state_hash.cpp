/*
 * Computes 64-bit FNV-1a fingerprints. matchHash covers the map, units, funds and side to move,
 * and tablesHash covers the unit and terrain tables; hashText renders a hash as 16 hex digits.
 * Every list's count is hashed before its elements, so lists of different lengths cannot run
 * together into the same byte stream.
 */
#include "rules/state_hash.h"

#include <cstdio>

namespace {

struct Fnv1a {
    uint64_t value = 0xcbf29ce484222325ull;
    // Each integer is fed as four bytes, lowest first, so the hash does not depend on the host's
    // byte order; 1 feeds 01 00 00 00.
    void add(int32_t number) {
        const auto bits = static_cast<uint32_t>(number);
        for (int shift = 0; shift < 32; shift += 8) {
            value ^= (bits >> shift) & 0xFFu;
            value *= 0x100000001b3ull;
        }
    }
    // Hashing the length first keeps "ab" followed by "c" distinct from "a" followed by "bc".
    void add(const std::string& text) {
        add(static_cast<int32_t>(text.size()));
        for (unsigned char c : text) {
            value ^= c;
            value *= 0x100000001b3ull;
        }
    }
};

}  // namespace

uint64_t matchHash(const GameMap& map, const UnitLists& units, const Players& players, int sideToMove) {
    Fnv1a h;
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
    // Funds are hashed in players' list order, then the side to move last.
    for (const Player& p : players) h.add(p.funds);
    h.add(sideToMove);
    return h.value;
}

uint64_t tablesHash(const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes) {
    Fnv1a h;
    h.add(static_cast<int32_t>(unitTypes.size()));
    for (const UnitType& t : unitTypes) {
        h.add(t.name);
        for (int n : {t.price, t.move, t.moveType, t.attack, t.defence, t.role, t.maxFuel, t.maxAmmo, t.maxHp}) h.add(n);
    }
    h.add(static_cast<int32_t>(terrainTypes.size()));
    for (const TerrainType& t : terrainTypes) {
        h.add(t.name);
        for (int n : {t.defence, t.durability, t.wreckTo, t.buildTo, t.owner, t.income, t.flags}) h.add(n);
        for (int cost : t.moveCost) h.add(cost);
    }
    return h.value;
}

// Sixteen hex digits plus the terminator fill the 17 chars; the output is zero-padded, so 255
// gives 00000000000000ff.
std::string hashText(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Fingerprints: of a match position (two runs that end in the same position print the same hash,
// and a replay checks each turn against it), and of the rule tables a match is played with.
#pragma once

#include <cstdint>
#include <string>

#include "data/records.h"

// 64-bit FNV-1a over the terrain row and durability of every cell, every unit of both sides
// (cell, acted, type, hit points, fuel, ammunition; not its picture handle), both sides' funds
// and the side to move. Every number goes in as four little-endian bytes, sizes first, so the
// value is the same on every machine.
uint64_t matchHash(const GameMap& map, const UnitLists& units, const Players& players, int sideToMove);
// 64-bit FNV-1a over every rule the tables hold (names included; not the picture handles the
// pictures give them once loaded), so two machines or a replay can tell they play by the same rules.
uint64_t tablesHash(const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes);
// The hash as 16 lower-case hex digits.
std::string hashText(uint64_t hash);

// The shipped terrain table, read once per test program, for tests of what is made of its rows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/rule_tables.h"

inline const TerrainTable& shippedTerrain() {
    static const TerrainTable terrain = [] {
        UnitTypeTable unitTypes;
        TerrainTable t;
        std::vector<TableProblem> problems;
        readTables(std::string(VORTMARK_SOURCE_DIR) + "/game/gamedata", unitTypes, t, problems);
        return t;
    }();
    return terrain;
}

// Rows of the shipped table.
enum ShippedRow {
    kPlain = 0, kForest = 1, kMountain = 2, kSea = 3, kRoad = 4, kRiver = 5,
    kNeutralHq = 6, kRedHq = 7, kBlueHq = 8, kNeutralCity = 9, kRedCity = 10, kBlueCity = 11,
    kNeutralFactory = 12, kRedFactory = 13, kBlueFactory = 14, kRuin = 15, kVacant = 16,
};

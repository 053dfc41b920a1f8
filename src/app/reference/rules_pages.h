// The rules reference as text: what the unit and terrain tables hold, and the rules a player meets
// (capture, battle, damage to buildings, building and repair, supplies, income), each sentence
// filled in from the tables and the rules' own numbers, so it is true for whatever tables the
// game was started with. app/rules_reference.h shows the pages.
#pragma once

#include <string>
#include <vector>

#include "data/records.h"

struct RulesPage {
    std::string title;
    std::vector<std::string> lines;  // UTF-8, each at most kRulesLineBytes bytes of CP932
};

// The width of a line in CP932 bytes (8 pixels each): the screen less the margin at the left and
// the scroll arrows' column at the right.
constexpr int kRulesLineBytes = 75;

// ユニット, 移動コスト, 地形 and ルール, in that order. The rules' page names the keys of the next
// unit and of the rules as bindings has them (the defaults when none is given).
std::vector<RulesPage> rulesPages(const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes,
                                  const BindingTable* bindings = nullptr);

// Text broken into lines of at most bytes CP932 bytes; the lines after the first start with indent.
std::vector<std::string> wrappedText(const std::string& utf8, int bytes, const std::string& indent);

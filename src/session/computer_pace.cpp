/*
 * Paces and narrates a computer player's turn. lookBeforeStep snapshots the player's mode, path
 * progress, unit count and the selected unit's cell before a step; describeStep compares that
 * snapshot with the board after the step to tell what was produced, built, captured or repaired;
 * holdAfterStep picks how many frames to wait from the snapshot, whether anything was told, and
 * the frames paceFrames gives for the pace. The snapshot must be taken before each step and passed
 * to both functions after it.
 */
#include "session/computer_pace.h"
#include "platform/catalog.h"

#include "match/turn_scratch.h"
#include "platform/kit.h"

namespace {

bool validRow(const TerrainTable& terrainTypes, int row) {
    return row >= 0 && row < static_cast<int>(terrainTypes.size());
}

std::string whoName(const Player& computer) { return sys::clippedText(computer.name, 16); }

// "歩兵×2、戦車": the types bought, in the order they were first bought.
std::string purchaseList(const std::vector<Unit>& bought, const UnitTypeTable& unitTypes) {
    // A list of pairs rather than a map keeps first-bought order: types A, B, A give A×2、B.
    std::vector<std::pair<int, int>> counts;  // type, count
    for (const Unit& u : bought) {
        bool found = false;
        for (auto& [type, count] : counts)
            if (type == u.type) {
                ++count;
                found = true;
            }
        if (!found) counts.push_back({u.type, 1});
    }
    std::string text;
    for (const auto& [type, count] : counts) {
        if (!text.empty()) text += tr("、");
        // A type outside the table shows as "?".
        text += type >= 0 && type < static_cast<int>(unitTypes.size()) ? tr(unitTypes[static_cast<size_t>(type)].name) : "?";
        if (count > 1) text += "×" + std::to_string(count);
    }
    return text;
}

}  // namespace

PaceFrames paceFrames(int pace) {
    // Any pace other than slow or normal gets PaceFrames' default values.
    if (pace == kPaceSlow) return PaceFrames{24, 12, 12, 90};
    if (pace == kPaceNormal) return PaceFrames{12, 6, 6, 60};
    return PaceFrames{};
}

StepBefore lookBeforeStep(const Player& computer, const UnitLists& units, const GameMap& map, int pathRemaining,
                          int pathSize) {
    StepBefore before;
    before.mode = computer.mode;
    before.pathRemaining = pathRemaining;
    before.pathSize = pathSize;
    const auto& own = units[static_cast<size_t>(computer.side)];
    before.ownUnits = own.size();
    // The selected unit counts only when it is the computer's own and its index is in range, and
    // its cell only when inside the map; otherwise unitKnown stays false and describeStep tells
    // nothing for an action.
    if (computer.selSide == computer.side && computer.selIndex >= 0 &&
        computer.selIndex < static_cast<int>(own.size())) {
        const Unit& u = own[static_cast<size_t>(computer.selIndex)];
        if (u.y >= 0 && u.y < mapHeight(map) && u.x >= 0 && u.x < static_cast<int>(map[static_cast<size_t>(u.y)].size())) {
            before.unitKnown = true;
            before.cellX = u.x;
            before.cellY = u.y;
            before.cell = map[static_cast<size_t>(u.y)][static_cast<size_t>(u.x)];
        }
    }
    return before;
}

std::vector<std::string> describeStep(const StepBefore& before, const Player& computer, const UnitLists& units,
                                      const GameMap& map, const TerrainTable& terrainTypes,
                                      const UnitTypeTable& unitTypes) {
    std::vector<std::string> told;
    const auto& own = units[static_cast<size_t>(computer.side)];
    // In Produce, the units past the count taken before the step are the ones just bought, read
    // from the end of the list.
    if (before.mode == Produce && own.size() > before.ownUnits) {
        const std::vector<Unit> bought(own.begin() + static_cast<long>(before.ownUnits), own.end());
        told.push_back(trFormat("%sが%sを生産しました", whoName(computer).c_str(), purchaseList(bought, unitTypes).c_str()));
        return told;
    }
    if (before.mode != Act || !before.unitKnown) return told;
    // The cell is read at the unit's position from before the step, so a change to the cell it
    // acted on is what gets noticed.
    const MapCell& now = map[static_cast<size_t>(before.cellY)][static_cast<size_t>(before.cellX)];
    const MapCell& was = before.cell;
    if (!validRow(terrainTypes, now.terrain) || !validRow(terrainTypes, was.terrain)) return told;
    const TerrainType& nowRow = terrainTypes[static_cast<size_t>(now.terrain)];
    const TerrainType& wasRow = terrainTypes[static_cast<size_t>(was.terrain)];
    // A changed terrain now owned by this side (owner is side + 1) is a build when the old terrain
    // had a buildTo target, else a capture.
    if (now.terrain != was.terrain && nowRow.owner == computer.side + 1) {
        const std::string name = tr(nowRow.name);
        told.push_back(wasRow.buildTo != -1 ? trFormat("%sが%sを建設しました", whoName(computer).c_str(), name.c_str())
                                            : trFormat("%sが%sを占領しました", whoName(computer).c_str(), name.c_str()));
    } else if (now.terrain == was.terrain && now.durability > was.durability) {
        told.push_back(trFormat("%sが%sを修理しました", whoName(computer).c_str(), tr(nowRow.name).c_str()));
    }
    return told;
}

int holdAfterStep(const StepBefore& before, bool told, const PaceFrames& frames) {
    if (told) return frames.notice;
    // In Walk, a path not yet shortened means the first step, which waits frames.look; later steps
    // wait frames.step.
    if (before.mode == Walk) return before.pathRemaining == before.pathSize ? frames.look : frames.step;
    if (before.mode == Act || before.mode == Produce) return frames.act;
    return 0;
}

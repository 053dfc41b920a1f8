#include "check_maps.h"

#include <vector>

#include "data/map_file.h"
#include "platform/kit.h"

namespace {

// The rows the victory test looks for: side 0's headquarters, then side 1's.
constexpr int kHeadquartersRow[2] = {7, 8};
const char* kSideName[2] = {"赤(陣営0)", "青(陣営1)"};

// A map the game can read may still be unplayable: without its headquarters a side has lost
// before it starts, and without a factory it can never make a unit (a match starts with none).
void checkPlayable(const std::string& file, const Grid& grid, const TerrainTable& terrainTypes, Faults& faults) {
    for (int side = 0; side < 2; ++side) {
        bool headquarters = false;
        bool factory = false;
        for (const auto& row : grid) {
            for (int t : row) {
                if (t == kHeadquartersRow[side]) headquarters = true;
                const TerrainType& terrain = terrainTypes[static_cast<size_t>(t)];
                if ((terrain.flags & kFactoryFlag) && terrain.owner == side + 1) factory = true;
            }
        }
        if (!headquarters)
            faults.push_back({file, 0, std::string(kSideName[side]) + "の司令部(地形" +
                                           std::to_string(kHeadquartersRow[side]) + ")がありません"});
        if (!factory)
            faults.push_back({file, 0, std::string(kSideName[side]) + "の工場がありません: ユニットを生産できません"});
    }
}

}  // namespace

int checkMaps(const std::string& folder, const TerrainTable& terrainTypes, Faults& faults) {
    const std::string mapFolder = folder + "/mapdata";
    std::vector<std::string> files;
    if (!sys::listFiles(mapFolder, ".vmk", files)) {
        faults.push_back({mapFolder, 0, "フォルダを読めません"});
        return 0;
    }
    if (files.empty()) {
        faults.push_back({mapFolder, 0, "マップファイル(.vmk)がありません: ゲームを始められません"});
        return 0;
    }
    int read = 0;
    for (const std::string& name : files) {
        const std::string file = mapFolder + "/" + name;
        MapFault fault;
        Grid grid = parseMapFile(file, terrainTypes, fault);
        if (grid.empty()) {
            faults.push_back({file, fault.line, fault.problem});
            continue;
        }
        ++read;
        checkPlayable(file, grid, terrainTypes, faults);
    }
    return read;
}

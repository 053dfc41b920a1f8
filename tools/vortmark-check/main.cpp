// vortmark-check DIR: reads a game folder the way the game does (rule tables, every map, every
// picture, every sound, the font) on the headless kit, and prints each fault as file:line: problem (line
// 0 = the whole file). Exit 0 with a one-line summary when the folder is clean, 1 when anything is wrong,
// 2 when the checker itself cannot run.
#include <cstdio>
#include <filesystem>
#include <string>

#include "check_font.h"
#include "check_maps.h"
#include "check_pictures.h"
#include "check_sounds.h"
#include "data/rule_tables.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

void readTablesOf(const std::string& folder, UnitTypeTable& unitTypes, TerrainTable& terrainTypes, bool& usable,
                  Faults& faults) {
    std::vector<TableProblem> problems;
    TableStatus status = readTables(folder + "/gamedata", unitTypes, terrainTypes, problems);
    for (const TableProblem& p : problems) faults.push_back({p.file, p.line, p.problem});
    usable = status != TableStatus::Missing;
    if (status == TableStatus::Missing) {
        // The reader stops at the first file it cannot open; name it.
        for (const char* name : {"unitdata.vmk", "landdata.vmk"}) {
            std::string file = folder + "/gamedata/" + name;
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) {
                faults.push_back({file, 0, "ファイルを開けません: ゲームは起動しません"});
                break;
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vortmark-check DIR   (DIR holds gamedata/, mapdata/ and img/)\n");
        return 2;
    }
    std::string folder = argv[1];
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "vortmark-check: %s is not a folder\n", folder.c_str());
        return 2;
    }

    headless::use();
    if (sys::init() != 0) {
        std::fprintf(stderr, "vortmark-check: the headless kit could not start\n");
        return 2;
    }

    Faults faults;
    UnitTypeTable unitTypes;
    TerrainTable terrainTypes;
    bool tablesUsable = false;
    readTablesOf(folder, unitTypes, terrainTypes, tablesUsable, faults);
    int maps = 0;
    int pictures = 0;
    const int sounds = checkSounds(folder, faults);
    checkFont(folder, faults);
    // Without both tables there is nothing to hold the maps and pictures against.
    if (tablesUsable) {
        maps = checkMaps(folder, terrainTypes, faults);
        pictures = checkPictures(folder, terrainTypes, unitTypes, faults);
    }
    sys::end();

    for (const Fault& f : faults) std::printf("%s:%d: %s\n", f.file.c_str(), f.line, f.problem.c_str());
    if (!faults.empty()) {
        std::fprintf(stderr, "vortmark-check: %s: %zu件の問題があります\n", folder.c_str(), faults.size());
        return 1;
    }
    std::printf("vortmark-check: %s: 問題はありません(ユニット%zu種類、地形%zu行、マップ%d枚、画像%d枚、音%d個)\n",
                folder.c_str(), unitTypes.size(), terrainTypes.size(), maps, pictures, sounds);
    return 0;
}

#include "check_pictures.h"

#include "data/images.h"
#include "platform/kit.h"

int checkPictures(const std::string& folder, const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes,
                  Faults& faults) {
    int read = 0;
    for (const PictureNeed& need : pictureNeeds(terrainTypes, unitTypes)) {
        const std::string file = folder + "/" + need.file;
        int width = 0;
        int height = 0;
        // The game's own reading: the size its header claims, then every chunk and checksum, then
        // decoded to its last row.
        std::string problem = pictureHeaderProblem(need, file);
        if (!problem.empty()) {
            faults.push_back({file, 0, problem});
            continue;
        }
        problem = gfx::probeImage(file, width, height);
        if (!problem.empty()) {
            faults.push_back({file, 0, "画像: " + problem});
            continue;
        }
        ++read;
        problem = pictureSizeProblem(need, width, height);
        if (!problem.empty()) faults.push_back({file, 0, problem});
        // Stray pixels beyond the last whole tile are never shown; they mostly mean the tiles are
        // not where the artist thinks.
        if (!need.anySize && need.across == 0 && (width % need.tileW != 0 || height % need.tileH != 0))
            faults.push_back({file, 0,
                              "大きさ" + std::to_string(width) + "x" + std::to_string(height) + "が" +
                                  std::to_string(need.tileW) + "x" + std::to_string(need.tileH) +
                                  "のタイルで割り切れません"});
    }
    return read;
}

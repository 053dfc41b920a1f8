#include "data/map_generator.h"

#include <algorithm>
#include <cstdlib>
#include <queue>

namespace {

bool isBuilding(int row) { return row >= NeutralHeadquartersRow && row <= BlueFactoryRow; }

struct Grid {
    int width;
    int height;
    MapGrid cells;
    int& at(GridCell c) { return cells[static_cast<size_t>(c.y)][static_cast<size_t>(c.x)]; }
    int at(GridCell c) const { return cells[static_cast<size_t>(c.y)][static_cast<size_t>(c.x)]; }
    bool inside(GridCell c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; }
    // Cells of the first half, in map order, own the map: the rest are their mirror images.
    bool firstHalf(GridCell c) const { return c.y * width + c.x < (width * height) / 2; }
    bool selfMirror(GridCell c) const {
        const GridCell m = mirrorOf(c, width, height);
        return m.x == c.x && m.y == c.y;
    }
};

// Rough blobs of one terrain: a centre and the cells around it out to a wavering radius.
void scatterBlobs(Grid& g, MapRandom& random, int count, int row, int largest) {
    for (int i = 0; i < count; ++i) {
        const GridCell centre{random.between(0, g.width - 1), random.between(0, g.height - 1)};
        const int radius = random.between(1, largest);
        for (int y = centre.y - radius; y <= centre.y + radius; ++y)
            for (int x = centre.x - radius; x <= centre.x + radius; ++x) {
                const GridCell c{x, y};
                if (!g.inside(c)) continue;
                const int d = std::abs(x - centre.x) + std::abs(y - centre.y);
                if (d <= radius && (d < radius || random.between(0, 2) > 0)) g.at(c) = row;
            }
    }
}

// A river winding across part of the map from one edge.
void drawRiver(Grid& g, MapRandom& random) {
    GridCell c = random.between(0, 1) == 0 ? GridCell{random.between(0, g.width - 1), 0}
                                           : GridCell{0, random.between(0, g.height - 1)};
    const bool downward = c.y == 0;
    const int length = random.between(g.height / 2, g.height + g.width / 2);
    for (int step = 0; step < length && g.inside(c); ++step) {
        g.at(c) = RiverRow;
        const int turn = random.between(0, 5);
        if (downward) {
            if (turn == 0) c.x -= 1;
            else if (turn == 1) c.x += 1;
            else c.y += 1;
        } else {
            if (turn == 0) c.y -= 1;
            else if (turn == 1) c.y += 1;
            else c.x += 1;
        }
    }
}

// Copies the first half onto the second, turned round, with the buildings' owners swapped.
void mirrorHalves(Grid& g) {
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const GridCell c{x, y};
            if (!g.firstHalf(c)) continue;
            g.at(mirrorOf(c, g.width, g.height)) = mirrorRow(g.at(c));
        }
    // The middle cell of a map odd both ways is its own mirror image: nobody's building.
    if (g.width % 2 == 1 && g.height % 2 == 1) {
        int& middle = g.at({g.width / 2, g.height / 2});
        if (isBuilding(middle)) middle = PlainRow;
    }
}

// Land a building can stand on: no water, no mountain, no building yet.
bool buildable(const Grid& g, GridCell c) {
    if (!g.inside(c) || !g.firstHalf(c) || g.selfMirror(c)) return false;
    const int row = g.at(c);
    return row == PlainRow || row == ForestRow || row == RoadRow;
}

// A free cell near the given one (within the distances given), or {-1, -1}.
GridCell spotNear(const Grid& g, MapRandom& random, GridCell near, int closest, int farthest) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        const GridCell c{near.x + random.between(-farthest, farthest), near.y + random.between(-farthest, farthest)};
        const int d = std::abs(c.x - near.x) + std::abs(c.y - near.y);
        if (d < closest || d > farthest || !buildable(g, c)) continue;
        return c;
    }
    return {-1, -1};
}

// Lays road along the cheapest way between two cells: plain ground is cheap, forest dearer,
// rivers, mountains and sea dearest (the road bridges and cuts through them); buildings are
// passed through as they are.
void layRoad(Grid& g, GridCell from, GridCell to) {
    const int cells = g.width * g.height;
    std::vector<int> cost(static_cast<size_t>(cells), 1 << 30);
    std::vector<int> parent(static_cast<size_t>(cells), -1);
    auto index = [&](GridCell c) { return c.y * g.width + c.x; };
    auto price = [&](int row) {
        switch (row) {
            case RoadRow: return 1;
            case PlainRow: return 3;
            case ForestRow: return 5;
            case RiverRow: return 9;
            case MountainRow: return 12;
            case SeaRow: return 16;
            default: return 2;  // buildings
        }
    };
    using Item = std::pair<int, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    cost[static_cast<size_t>(index(from))] = 0;
    open.push({0, index(from)});
    while (!open.empty()) {
        const auto [d, i] = open.top();
        open.pop();
        if (d != cost[static_cast<size_t>(i)]) continue;
        if (i == index(to)) break;
        const GridCell c{i % g.width, i / g.width};
        const GridCell around[4] = {{c.x, c.y - 1}, {c.x - 1, c.y}, {c.x + 1, c.y}, {c.x, c.y + 1}};
        for (const GridCell& n : around) {
            if (!g.inside(n)) continue;
            const int total = d + price(g.at(n));
            if (total >= cost[static_cast<size_t>(index(n))]) continue;
            cost[static_cast<size_t>(index(n))] = total;
            parent[static_cast<size_t>(index(n))] = i;
            open.push({total, index(n)});
        }
    }
    for (int i = index(to); i >= 0; i = parent[static_cast<size_t>(i)]) {
        const GridCell c{i % g.width, i / g.width};
        if (!isBuilding(g.at(c))) g.at(c) = RoadRow;
    }
}

}  // namespace

GridCell mirrorOf(GridCell c, int width, int height) { return {width - 1 - c.x, height - 1 - c.y}; }

int mirrorRow(int row) {
    switch (row) {
        case RedHeadquartersRow: return BlueHeadquartersRow;
        case BlueHeadquartersRow: return RedHeadquartersRow;
        case RedCityRow: return BlueCityRow;
        case BlueCityRow: return RedCityRow;
        case RedFactoryRow: return BlueFactoryRow;
        case BlueFactoryRow: return RedFactoryRow;
        default: return row;
    }
}

// splitmix64: small, fast and well mixed.
uint64_t MapRandom::next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int MapRandom::between(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1));
}

MapGrid generateMap(uint64_t seed, int width, int height) {
    MapRandom random(seed);
    Grid g{width, height, MapGrid(static_cast<size_t>(height), std::vector<int>(static_cast<size_t>(width), PlainRow))};
    const int area = width * height;

    // The land: woods, hills with woods about them, a few lakes and rivers.
    scatterBlobs(g, random, area / 90 + 1, ForestRow, 3);
    scatterBlobs(g, random, area / 260 + 1, MountainRow, 2);
    scatterBlobs(g, random, random.between(0, area / 500 + 1), SeaRow, 3);
    const int rivers = random.between(0, 2);
    for (int i = 0; i < rivers; ++i) drawRiver(g, random);
    mirrorHalves(g);

    // Red's headquarters in the left part of the map, away from the edge; Blue's is its mirror.
    GridCell headquarters{-1, -1};
    for (int attempt = 0; attempt < 400 && headquarters.x < 0; ++attempt) {
        const GridCell c{random.between(1, std::max(1, width / 5)), random.between(1, height - 2)};
        if (g.firstHalf(c) && !g.selfMirror(c)) headquarters = c;
    }
    g.at(headquarters) = RedHeadquartersRow;

    // Red's own factories and cities near it, each joined to it by road.
    std::vector<GridCell> own;
    const int factories = random.between(1, 2 + area / 1500);
    const int cities = random.between(1, 2 + area / 1200);
    for (int i = 0; i < factories + cities; ++i) {
        const GridCell c = spotNear(g, random, headquarters, 2, 3 + i);
        if (c.x < 0) continue;
        g.at(c) = i < factories ? RedFactoryRow : RedCityRow;
        own.push_back(c);
    }
    // A side without a factory could never buy a unit.
    if (own.empty() || g.at(own.front()) != RedFactoryRow) {
        for (int reach = 1; reach < width + height; ++reach) {
            const GridCell c = spotNear(g, random, headquarters, 1, reach);
            if (c.x < 0) continue;
            g.at(c) = RedFactoryRow;
            own.insert(own.begin(), c);
            break;
        }
    }

    // Neutral buildings anywhere on the first half (and so, mirrored, on the second).
    const int neutralCities = std::max(2, area / 110);
    const int neutralFactories = std::max(1, area / 700);
    for (int i = 0; i < neutralCities + neutralFactories; ++i) {
        for (int attempt = 0; attempt < 50; ++attempt) {
            const GridCell c{random.between(0, width - 1), random.between(0, height - 1)};
            if (!buildable(g, c)) continue;
            g.at(c) = i < neutralCities ? NeutralCityRow : NeutralFactoryRow;
            break;
        }
    }

    // Roads: from Red's headquarters to Blue's (a way wheeled units can always take), and from
    // each of Red's buildings to its headquarters; the second half gets the mirror images.
    layRoad(g, headquarters, mirrorOf(headquarters, width, height));
    for (const GridCell& c : own) layRoad(g, c, headquarters);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const GridCell c{x, y};
            if (g.at(c) == RoadRow && g.at(mirrorOf(c, width, height)) != RoadRow &&
                !isBuilding(g.at(mirrorOf(c, width, height))))
                g.at(mirrorOf(c, width, height)) = RoadRow;
        }
    mirrorHalves(g);
    return g.cells;
}

MapRandom numberedMapStream(uint64_t runSeed, int number) {
    // The seed and the map's number, well mixed.
    return MapRandom(runSeed * 0x100000001B3ULL + static_cast<uint64_t>(number));
}

MapGrid generateSeededMap(uint64_t runSeed, int width, int height) {
    MapRandom stream = numberedMapStream(runSeed, 1);
    return generateMap(stream.next(), width, height);
}

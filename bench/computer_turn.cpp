// The computer must never stall a frame. On the largest shipped map, with both sides at 63
// units (armies round their headquarters, so combat units plan long approaches across the map),
// a whole round of computer turns is played frame by frame through Player::update and the
// slowest single frame is measured: "turn_63v63/fast", each frame timed as the best of three
// replays of the round so that a pre-empted frame does not count. The slowest planning frame
// (where the range and the route searches are) is then taken on its own: its unit's plan on the
// same position, done with the game's range and search ("slowest_plan/fast") and with the literal
// reference versions ("slowest_plan/reference", also shown as "turn_63v63/reference"). The
// ratios are printed at the end. The strong computer plays the same round from the same position
// ("strong_turn_63v63"); its counter turn_ms is the time of one side's whole turn, every frame of
// it added up, beside the computer's own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "rules/path_search.h"
#include "match/player_update.h"
#include "ai/reference_move_range.h"
#include "ai/reference_path_search.h"
#include "config/key_bindings.h"
#include "data/map_file.h"
#include "data/rule_tables.h"
#include "rules/move_range.h"
#include "match/turn_scratch.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "ratio_report.h"
#include "match/battle_display.h"

namespace fs = std::filesystem;

namespace {

constexpr int kUnitsPerSide = 63;
const std::string kGame = std::string(VORTMARK_SOURCE_DIR) + "/game";

// The match containers of one position; the players point at its own input records.
struct BenchMatch {
    TerrainTable terrainTypes;
    UnitTypeTable unitTypes;
    GameMap map;
    UnitLists units;
    Players players;
    std::array<PlayerInput, 2> inputs;
    BindingTable bindings{};
    TurnScratch scratch;
    BattleDisplay battle;
    std::string mapName;

    BenchMatch() = default;
    BenchMatch(const BenchMatch&) = delete;
    // A fresh copy of the match data; scratch, battle and inputs start anew.
    void copyFrom(const BenchMatch& p) {
        terrainTypes = p.terrainTypes;
        unitTypes = p.unitTypes;
        map = p.map;
        units = p.units;
        setDefaultBindings(inputs, bindings);
        for (int side = 0; side < 2; ++side) {
            players[side] = p.players[side];
            players[side].input = &inputs[side];
        }
        scratch = TurnScratch{};
        battle.frame = 0;
        mapName = p.mapName;
    }
};

int typeWithRole(const UnitTypeTable& types, int role) {
    for (int i = 0; i < static_cast<int>(types.size()); ++i)
        if (types[i].role == role) return i;
    return -1;
}

// The units of one side: the planned capture and build-and-repair units, then every combat type
// in turn, on every other cell (a chequerboard, so that most can move) in order of distance from
// the side's headquarters, on ground their movement type can stand on.
void placeArmy(BenchMatch& p, int side) {
    const int width = mapWidth(p.map);
    const int height = mapHeight(p.map);
    const int headquarters = 7 + side;
    int hx = 0, hy = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (p.map[y][x].terrain == headquarters) hx = x, hy = y;

    std::vector<int> types;
    const int capture = typeWithRole(p.unitTypes, 1);
    const int builder = typeWithRole(p.unitTypes, 2);
    for (int i = 0; i < 6 && capture >= 0; ++i) types.push_back(capture);
    for (int i = 0; i < 3 && builder >= 0; ++i) types.push_back(builder);
    std::vector<int> combat;
    for (int i = 0; i < static_cast<int>(p.unitTypes.size()); ++i)
        if (p.unitTypes[i].role == 0) combat.push_back(i);
    for (size_t i = 0; types.size() < static_cast<size_t>(kUnitsPerSide); ++i) types.push_back(combat[i % combat.size()]);

    std::vector<std::vector<bool>> seen(height, std::vector<bool>(width, false));
    std::deque<Cell> queue{{hx, hy}};
    seen[hy][hx] = true;
    std::vector<Cell> order;
    while (!queue.empty()) {
        Cell c = queue.front();
        queue.pop_front();
        order.push_back(c);
        const Cell next[4] = {{c[0], c[1] - 1}, {c[0] - 1, c[1]}, {c[0] + 1, c[1]}, {c[0], c[1] + 1}};
        for (Cell n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= width || n[1] >= height || seen[n[1]][n[0]]) continue;
            seen[n[1]][n[0]] = true;
            queue.push_back(n);
        }
    }
    std::vector<std::vector<bool>> taken(height, std::vector<bool>(width, false));
    for (const auto& list : p.units)
        for (const Unit& u : list) taken[u.y][u.x] = true;
    for (int type : types) {
        const UnitType& t = p.unitTypes[type];
        for (const Cell& c : order) {
            const TerrainType& ground = p.terrainTypes[p.map[c[1]][c[0]].terrain];
            if ((c[0] + c[1]) % 2 != 0 || taken[c[1]][c[0]] || ground.moveCost[t.moveType] >= kImpassable) continue;
            if ((ground.flags & kFactoryFlag) != 0) continue;  // the factories stay free to buy
            taken[c[1]][c[0]] = true;
            p.units[side].push_back(Unit{c[0], c[1], false, type, t.maxHp, t.maxFuel, t.maxAmmo, t.images[side]});
            break;
        }
    }
}

std::string largestShippedMap(const TerrainTable& terrainTypes) {
    std::string best;
    size_t bestCells = 0;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kGame + "/mapdata"))
        if (entry.path().extension() == ".vmk") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        MapFault fault;
        Grid grid = parseMapFile(file.string(), terrainTypes, fault);
        const size_t cells = grid.empty() ? 0 : grid.size() * grid[0].size();
        if (cells > bestCells) {
            bestCells = cells;
            best = file.stem().string();
        }
    }
    return best;
}

bool buildPosition(BenchMatch& p) {
    std::vector<TableProblem> problems;
    if (readTables(kGame + "/gamedata", p.unitTypes, p.terrainTypes, problems) != TableStatus::Ok) return false;
    p.mapName = largestShippedMap(p.terrainTypes);
    MapFault fault;
    Grid grid = parseMapFile(kGame + "/mapdata/" + p.mapName + ".vmk", p.terrainTypes, fault);
    if (grid.empty()) return false;
    buildMapFromGrid(p.terrainTypes, grid, p.map);
    setDefaultBindings(p.inputs, p.bindings);
    for (int side = 0; side < 2; ++side) {
        Player& player = p.players[side];
        player.side = side;
        player.type = Computer;
        player.mode = SelectNext;
        player.funds = 100000;
        player.name = side == 0 ? "Red" : "Blue";
        player.input = &p.inputs[side];
        placeArmy(p, side);
    }
    return static_cast<int>(p.units[0].size()) == kUnitsPerSide && static_cast<int>(p.units[1].size()) == kUnitsPerSide;
}

// The time and mode of every frame of a round, in order.
struct RoundLog {
    std::vector<double> seconds;
    std::vector<int> modes;
    std::vector<int> sides;
};

using PlanPositions = std::vector<std::pair<size_t, std::unique_ptr<BenchMatch>>>;

// Plays side 0's turn and then side 1's, frame by frame, timing each frame. With plans, the
// position just before each planning frame is kept there, by frame number.
RoundLog playRound(BenchMatch& p, PlanPositions* plans) {
    RoundLog log;
    for (int side = 0; side < 2; ++side) {
        for (int guard = 0; guard < 1000000; ++guard) {
            Player& player = p.players[side];
            const int mode = player.mode;
            if (plans && mode == Plan) {
                plans->emplace_back(log.seconds.size(), std::make_unique<BenchMatch>());
                plans->back().second->copyFrom(p);
            }
            const auto start = std::chrono::steady_clock::now();
            const UpdateResult result =
                updateSide(player, SideFrame{p.units, p.map, p.unitTypes, p.terrainTypes, p.players, p.scratch, p.battle});
            log.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            log.modes.push_back(mode);
            log.sides.push_back(side);
            if (result == TurnEnded) {
                for (Unit& u : p.units[side]) u.acted = false;
                break;
            }
        }
    }
    return log;
}

// The round is the same every time it is played from the same position, frame for frame. On a
// shared machine any single frame may be pre-empted; the best of a few replays of each frame is
// the time its own work takes.
constexpr int kReplays = 3;

RoundLog steadyRound(const BenchMatch& start, BenchMatch& round, PlanPositions* plans = nullptr) {
    RoundLog best;
    for (int replay = 0; replay < kReplays; ++replay) {
        round.copyFrom(start);
        RoundLog log = playRound(round, replay == 0 ? plans : nullptr);
        if (replay == 0) {
            best = log;
            continue;
        }
        for (size_t i = 0; i < best.seconds.size() && i < log.seconds.size(); ++i)
            best.seconds[i] = std::min(best.seconds[i], log.seconds[i]);
    }
    return best;
}

size_t slowestOf(const RoundLog& log, bool planningOnly) {
    size_t slowest = 0;
    bool found = false;
    for (size_t i = 0; i < log.seconds.size(); ++i) {
        if (planningOnly && log.modes[i] != Plan) continue;
        if (!found || log.seconds[i] > log.seconds[slowest]) slowest = i;
        found = true;
    }
    return slowest;
}

// ---- The plan of one unit, with a chosen movement range and route search ----

Grid costsOf(const MoveRange& r) { return r.costGrid(); }
Grid costsOf(const ReferenceMoveRange& r) { return r.cost; }

int manhattan(int x1, int y1, int x2, int y2) { return std::abs(x1 - x2) + std::abs(y1 - y2); }

// The searches of the computer's planning step for the unit at index of side, in the order the
// game makes them; the route the unit would walk.
template <typename Range, typename Search>
Route planWith(const BenchMatch& p, int side, int index) {
    const Unit& u = p.units[side][index];
    const UnitType& t = p.unitTypes[u.type];
    const int width = mapWidth(p.map);
    const int height = mapHeight(p.map);
    const Grid reachable = costsOf(Range(side, t.moveType, p.units, p.map, p.terrainTypes, u.fuel, -1, u.x, u.y));
    auto route = [&](int mode, Cell target) {
        return Search(u.x, u.y, p.unitTypes, p.terrainTypes, p.map, p.units, u.type, side).pathTo(mode, target[0], target[1]);
    };
    auto within = [&](int x, int y) { return reachable[y][x] <= t.move; };
    auto ownOn = [&](int x, int y) {
        for (const Unit& o : p.units[side])
            if (o.x == x && o.y == y) return true;
        return false;
    };
    auto attackPosition = [&](bool skipOwn) -> Cell {
        for (const Unit& e : p.units[1 - side]) {
            if (manhattan(e.x, e.y, u.x, u.y) > t.move + 1) continue;
            for (int y = e.y - 1; y <= e.y + 1; ++y)
                for (int x = e.x - 1; x <= e.x + 1; ++x) {
                    if (x < 0 || y < 0 || x >= width || y >= height || manhattan(e.x, e.y, x, y) > 1) continue;
                    if (skipOwn && ownOn(x, y)) continue;
                    if (within(x, y)) return {x, y};
                }
        }
        return {-1, -1};
    };
    auto nearest = [](const std::vector<Cell>& candidates, const Grid& grid) -> Cell {
        Cell goal{-1, -1};
        int best = kImpassable;
        for (const Cell& c : candidates) {
            const int v = grid[c[1]][c[0]];
            if (v != kImpassable && (goal[0] < 0 || v < best)) goal = c, best = v;
        }
        return goal;
    };
    auto advance = [&](Cell goal, int mode) {
        if (goal[0] < 0) goal = {u.x, u.y};
        Cell destination = goal;
        for (const Cell& c : route(mode, goal))
            if (within(c[0], c[1]) && !ownOn(c[0], c[1])) {
                destination = c;
                break;
            }
        return route(-1, destination);
    };
    std::vector<Cell> cells;
    switch (t.role) {
        case 0: {
            const Cell at = attackPosition(true);
            if (at[0] >= 0) return route(-1, at);
            const Grid free = costsOf(Range(side, t.moveType, p.units, p.map, p.terrainTypes, u.fuel, 0, u.x, u.y));
            for (const Unit& e : p.units[1 - side]) cells.push_back({e.x, e.y});
            return advance(nearest(cells, free), 1);
        }
        case 1: {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const int owner = p.terrainTypes[p.map[y][x].terrain].owner;
                    if (owner != -1 && owner != side + 1) cells.push_back({x, y});
                }
            for (const Cell& c : cells)
                if (within(c[0], c[1])) return route(-1, c);
            const Cell at = attackPosition(false);
            if (at[0] >= 0) return route(-1, at);
            return advance(nearest(cells, reachable), 0);
        }
        case 2: {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const MapCell& c = p.map[y][x];
                    const TerrainType& r = p.terrainTypes[c.terrain];
                    if ((r.buildTo != -1 || r.owner != -1) && (r.owner == side + 1 || r.owner == -1) &&
                        c.durability != r.durability)
                        cells.push_back({x, y});
                }
            return advance(nearest(cells, reachable), 0);
        }
        default:
            return {{u.x, u.y}};
    }
}

// The position before the round's slowest planning frame (the frames where the searches are),
// found once.
struct Slowest {
    BenchMatch position;
    int side = 0;
    bool ready = false;
    std::string error;
};

Slowest& slowestPlanPosition(const BenchMatch& start) {
    static Slowest s;
    if (s.ready || !s.error.empty()) return s;
    BenchMatch round;
    PlanPositions plans;
    const RoundLog log = steadyRound(start, round, &plans);
    const size_t frame = slowestOf(log, true);
    const auto found = std::find_if(plans.begin(), plans.end(), [&](const auto& p) { return p.first == frame; });
    if (found == plans.end()) {
        s.error = "the round had no planning frame";
        return s;
    }
    s.position.copyFrom(*found->second);
    s.side = log.sides[frame];
    // The replica of the plan must choose the route the game chose, or the comparison is void.
    BenchMatch check;
    check.copyFrom(s.position);
    const Route replica = planWith<MoveRange, PathSearch>(check, s.side, check.players[s.side].selIndex);
    updateSide(check.players[s.side], SideFrame{check.units, check.map, check.unitTypes, check.terrainTypes,
                                                check.players, check.scratch, check.battle});
    if (check.scratch.path.empty() || replica != check.scratch.path) {
        s.error = "the replica of the plan differs from the game's";
        return s;
    }
    s.ready = true;
    return s;
}

// The ratio table pairs "<case>/reference" with "<case>/fast"; manually timed runs and fixed
// iteration counts add parts to the names, which it must not see.
class ManualTimeRatios : public RatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> renamed = runs;
        for (Run& run : renamed) {
            run.run_name.time_type.clear();
            run.run_name.iterations.clear();
        }
        RatioReporter::ReportRuns(renamed);
    }
};

void slowestFrameOfARound(benchmark::State& state, const BenchMatch& start) {
    BenchMatch round;
    RoundLog log;
    for (auto _ : state) {
        log = steadyRound(start, round);
        state.SetIterationTime(log.seconds[slowestOf(log, false)]);
    }
    double total = 0;
    for (double t : log.seconds) total += t;
    state.counters["frames"] = static_cast<double>(log.seconds.size());
    state.counters["slowest_mode"] = log.modes[slowestOf(log, false)];
    state.counters["mean_frame_us"] = total / static_cast<double>(log.seconds.size()) * 1e6;
    state.counters["turn_ms"] = total / 2 * 1e3;
    state.SetLabel(start.mapName);
}

// The plan of the slowest planning frame's unit, on the position just before that frame.
template <typename Range, typename Search>
void planOfTheSlowestFrame(benchmark::State& state, const BenchMatch& start) {
    Slowest& s = slowestPlanPosition(start);
    if (!s.ready) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    const int index = s.position.players[s.side].selIndex;
    size_t cells = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        Route route = planWith<Range, Search>(s.position, s.side, index);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        cells = route.size();
        benchmark::DoNotOptimize(route.data());
    }
    state.counters["route_cells"] = static_cast<double>(cells);
    state.counters["unit_type"] = s.position.units[s.side][index].type;
    state.SetLabel(s.position.mapName);
}

}  // namespace

int main(int argc, char** argv) {
    headless::use();
    if (sys::init() != 0) {
        std::fprintf(stderr, "the headless kit did not start\n");
        return 1;
    }
    headless::setDrawing(false);
    static BenchMatch start;
    if (!buildPosition(start)) {
        std::fprintf(stderr, "cannot set up 63 units a side on the largest shipped map in %s\n", kGame.c_str());
        return 1;
    }
    // The same position with both sides played by the strong computer.
    static BenchMatch strongStart;
    strongStart.copyFrom(start);
    for (Player& p : strongStart.players) p.type = StrongComputer;
    const auto ms = benchmark::kMillisecond;
    auto reference = [](benchmark::State& s) { planOfTheSlowestFrame<ReferenceMoveRange, ReferencePathSearch>(s, start); };
    // The slowest frame of the game's own computer turns, against the reference doing the work of
    // the slowest planning frame. Each iteration plays the round three times (about 0.1 s): a few dozen are plenty.
    benchmark::RegisterBenchmark("turn_63v63/fast", [](benchmark::State& s) { slowestFrameOfARound(s, start); })
        ->UseManualTime()
        ->Iterations(30)
        ->Unit(ms);
    benchmark::RegisterBenchmark("turn_63v63/reference", reference)->UseManualTime()->Unit(ms);
    benchmark::RegisterBenchmark("strong_turn_63v63", [](benchmark::State& s) { slowestFrameOfARound(s, strongStart); })
        ->UseManualTime()
        ->Iterations(10)
        ->Unit(ms);
    // The same plan alone, the game's range and search against the reference's.
    benchmark::RegisterBenchmark("slowest_plan/fast",
                                 [](benchmark::State& s) { planOfTheSlowestFrame<MoveRange, PathSearch>(s, start); })
        ->UseManualTime()
        ->Unit(ms);
    benchmark::RegisterBenchmark("slowest_plan/reference", reference)->UseManualTime()->Unit(ms);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ManualTimeRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    sys::end();
    return 0;
}

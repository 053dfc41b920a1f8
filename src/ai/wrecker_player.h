// The scripted sparring partners of the strong computer, played only by vortmark-sim: plans of
// what to buy on which days and what to strike first, the wrecker among them. Like the computers
// they read the position and return commands; the same position, day and plan always give the
// same ones.
//
// The wrecker buys one striker first (the type with the strongest attack), then capture units. The
// striker wears the enemy's factories down by striking whatever stands on them (each blow on a
// unit on a building wears the building too), then picks off what it can hurt without a bad
// answer; the capture units take the nearest buildings, neutral factories first, and walk onto the
// enemy headquarters when it stands free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ai/production_planning.h"
#include "rules/command.h"
#include "rules/command_check.h"

// A plan, written OPENING/STEADY/TARGETS/TAKE/SEED:
// - OPENING: what is bought on day 1, 2, ... at the first free factory, a letter a day;
// - STEADY: what every free factory buys after that, cycled by day and factory;
//   letters: c the capture type, b the builder, 1-9 the combat types from the cheapest, - nothing
//   (a type the funds do not pay for is waited for);
// - TARGETS: the strikers' blows in order of preference: f a unit on an enemy factory (the blow
//   wears it), g the holder of the enemy headquarters while a capture unit of ours is near, c an
//   enemy capture unit, w any blow that gains; a blow of no kind listed is never struck;
// - TAKE: where capture units go first: n neutral buildings (factories before cities), e the
//   enemy's buildings, h the enemy headquarters;
// - SEED: a number that shifts the plan's ties (where strikers wait, which building a capture unit
//   takes), so that one plan played with many seeds gives a rate of wins.
struct SparringPlan {
    std::string opening = "-";
    std::string steady = "c";
    std::string targets = "w";
    char take = 'n';
    uint32_t seed = 0;
};

// False for a text that is not a plan.
bool parseSparringPlan(const std::string& text, SparringPlan& plan);
std::string sparringPlanText(const SparringPlan& plan);

// The next unit's whole move; empty once every unit of the side to move has acted.
std::optional<Command> planSparringMove(const Position& position, const SparringPlan& plan);
// The purchases at the end of the turn of the day given.
PurchasePlan planSparringProduction(const Position& position, int day, const SparringPlan& plan);

// The wrecker: its moves are the plan of the striker on the factories; its purchases its own.
std::optional<Command> planWreckerMove(const Position& position);
PurchasePlan planWreckerProduction(const Position& position);

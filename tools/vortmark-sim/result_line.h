// The one line of JSON that vortmark-sim prints per match.
#pragma once

#include <string>

#include "sim_match.h"

// {"map":"NAME","winner":0|1|null,"rounds":R,"frames":F,"units":[A,B],"funds":[A,B],"state":"HASH"}
std::string resultLine(const MatchResult& result);

// The one line of JSON that vortmark-sim prints per match.
#pragma once

#include <string>
#include <vector>

#include "sim_match.h"

// {"map":"NAME","players":["A","B"],"winner":0|1|null,"rounds":R,"frames":F,"units":[A,B],
//  "funds":[A,B],"state":"HASH"}
std::string resultLine(const MatchResult& result);
// {"summary":{"matches":N,"wins":{"computer":W,"strong":W},"seats":[W0,W1],"unfinished":U}}: wins per
// player (each player named in the matches), per side, and the matches that ran out of rounds.
std::string summaryLine(const std::vector<MatchResult>& results);

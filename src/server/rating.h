// Ratings: Elo, every player starting at kFirstRating. After a rated match the winner takes from
// the loser K times the part of the win the ratings did not expect: K is 40 over a player's first
// 20 rated matches (a new player finds their level soon) and 20 after. Elo rather than Glicko-2:
// one number a player can check by hand, and matches here are few enough a player that the
// rating's own uncertainty would say little more.
#pragma once

constexpr double kFirstRating = 1500;

// The chance the ratings give a player of rating against one of opponent to win.
double expectedScore(double rating, double opponent);
// A player's rating after a match: score 1 won, 0 lost; games: rated matches before this one.
double ratingAfter(double rating, double opponent, double score, int games);

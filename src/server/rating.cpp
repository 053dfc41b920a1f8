/*
 * Elo: expectedScore turns the rating gap into a win chance; ratingAfter moves a rating by K times
 * the surprise.
 */
#include "server/rating.h"

#include <cmath>

double expectedScore(double rating, double opponent) { return 1.0 / (1.0 + std::pow(10.0, (opponent - rating) / 400.0)); }

double ratingAfter(double rating, double opponent, double score, int games) {
    const double k = games < 20 ? 40 : 20;
    return rating + k * (score - expectedScore(rating, opponent));
}

// Pieces of the map tiles that other pictures reuse.
#pragma once

#include "image.h"

#include <cstdint>

// The plains' grass, wrapping at the picture's edges (width a multiple of 8).
void grassGround(Image& t, uint32_t seed);

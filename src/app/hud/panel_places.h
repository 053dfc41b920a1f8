// Where the panels over the match go: the status strip, the turn banner and the victory panel.
// None of them covers the cursor or a unit where some place lets it leave them in view. On a map
// smaller than the screen they sit in the frame round the map, where nothing of the match can
// be; otherwise each takes the first of its places, in order of preference, that covers nothing.
#pragma once

#include <vector>

#include "data/records.h"
#include "data/view_layout.h"

struct ScreenRect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;  // excluded
    int y2 = 0;  // excluded
};

bool overlaps(const ScreenRect& a, const ScreenRect& b);

// The map's cells as the screen shows them (for a map larger than the window, the window).
ScreenRect mapOnScreen(const ViewPlacement& view, const GameMap& map);
// What a panel must leave in view: the cell of every unit in the window, and the cursor's.
std::vector<ScreenRect> cellsToKeepInView(const UnitLists& units, const ViewPlacement& view, Cell cursor);
// The first place that covers none of keep; when every place covers some, the one that covers
// the fewest (the earlier of equals).
ScreenRect firstClearPlace(const std::vector<ScreenRect>& places, const std::vector<ScreenRect>& keep);

// The places of each panel, best first. The strip prefers the top of the screen in the half away
// from the cursor (cursorColumn, 0 to 19), as the cell panel does at the bottom; the banner the
// middle; the victory panel the centre.
std::vector<ScreenRect> statusStripPlaces(const ScreenRect& map, int cursorColumn, int width, int height);
std::vector<ScreenRect> bannerPlaces(const ScreenRect& map, int height);
std::vector<ScreenRect> victoryPanelPlaces(const ScreenRect& map, int width, int height);

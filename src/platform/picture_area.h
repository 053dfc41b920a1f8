// Where the game's 640 x 480 picture lies in the window: the largest whole multiple of it that
// fits (never less than once), centred, black around it. The window draws the picture there and
// reads the pointer back through the same rectangle, so a click lands on the pixel it shows.
#pragma once

namespace kit {

struct PictureArea {
    int x = 0;  // the picture's top left corner in the output's pixels
    int y = 0;
    int scale = 1;
};

PictureArea pictureArea(int outputWidth, int outputHeight);

// The game pixel under output pixel (px, py); past the picture's edges (over a bar) the result
// lies outside 0-639 x 0-479, rounded away from the picture so it never counts as on it.
void gamePixelAt(const PictureArea& area, int px, int py, int& x, int& y);

}  // namespace kit

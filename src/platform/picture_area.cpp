#include "platform/picture_area.h"

#include <algorithm>

namespace kit {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Division rounding down, also for the pixels left of or above the picture.
int floorDivide(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

PictureArea pictureArea(int outputWidth, int outputHeight) {
    PictureArea area;
    area.scale = std::max(1, std::min(outputWidth / kWidth, outputHeight / kHeight));
    area.x = (outputWidth - kWidth * area.scale) / 2;
    area.y = (outputHeight - kHeight * area.scale) / 2;
    return area;
}

void gamePixelAt(const PictureArea& area, int px, int py, int& x, int& y) {
    x = floorDivide(px - area.x, area.scale);
    y = floorDivide(py - area.y, area.scale);
}

}  // namespace kit

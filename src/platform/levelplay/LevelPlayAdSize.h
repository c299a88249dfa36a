#pragma once
// The size a banner object is created with, in device-independent units.
// An adaptive size takes the screen's width (a width of -1) and the
// network's height for it.

namespace platform::levelplay {

class LevelPlayAdSize {
public:
    static LevelPlayAdSize Banner() { return {320, 50, false}; }
    static LevelPlayAdSize MediumRectangle() { return {300, 250, false}; }
    // -1: the device's screen width.
    static LevelPlayAdSize CreateAdaptiveAdSize(int width = -1);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsAdaptive() const { return adaptive_; }

private:
    LevelPlayAdSize(int width, int height, bool adaptive) : width_(width), height_(height), adaptive_(adaptive) {}

    int width_;
    int height_;
    bool adaptive_;
};

}  // namespace platform::levelplay

#pragma once
// A banner view's size in device-independent units (dp): the fixed sizes and
// the anchored adaptive banner, whose height follows the width as the
// network's does (50 dp per 320 dp of width, from 50 to 90 dp).

namespace platform::admob {

struct AdSize {
    int Width = 320;
    int Height = 50;

    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    // The anchored adaptive banner for a width in dp (the screen's full width
    // for a banner across the screen).
    static AdSize AnchoredAdaptive(int widthDp);
    // The screen's full width in dp, for AnchoredAdaptive.
    static int FullWidthDp();

    bool operator==(const AdSize&) const = default;
};

}  // namespace platform::admob

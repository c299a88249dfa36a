#pragma once
// The desktop game: a resizable window with the game's 9:16 picture, the
// SDL_mixer audio, a controller's rumble, mouse and touch as the pointer.
// The simulation runs on fixed 1/60 s steps, as many as the real time that
// passed asks for; drawing happens once per loop, whatever the rate.
//
// With --screenshot it instead runs the game on the fixed clock for the
// asked time, draws one frame off the same path and writes it as a PNG.

#include "app/CommandLine.h"
#include "app/desktop/DesktopOptions.h"

class DesktopGame {
public:
    static constexpr int kNoDisplayExitCode = 2;
    static constexpr double kStep = 1.0 / 60.0;
    // A slow machine drops time rather than falling ever further behind.
    static constexpr int kMaxStepsPerDraw = 5;

    static int Run(const PlayOptions& play, const DesktopOptions& desktop);
    static int Play(const PlayOptions& play, const DesktopOptions& desktop);
    static int TakeScreenshot(const PlayOptions& play, const DesktopOptions& desktop);

    // True when an X or Wayland display is named, or SDL is told which video
    // driver to use (offscreen, for instance).
    static bool HasDisplay();
};

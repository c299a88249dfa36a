#pragma once
// Blocks UI input while something animates. Fades disable the event system so
// that no tap lands on a popup that is still appearing or going away; two
// popups may fade at once, so blocking is counted and input comes back only
// when the last fade ends, not when the first one does.
//
// Code that presses buttons without the event system (scripted play) asks
// AcceptsClicks() first, so a click behind a fading popup does nothing either
// way.

namespace GameDevelopmentKit::Scripts {

class UIInputGate {
public:
    static void Block();
    // Unbalanced calls are ignored rather than driving the count negative.
    static void Unblock();
    static int BlockCount() { return s_blocks; }
    // False while blocked here or while the event system is disabled by
    // anyone else.
    static bool AcceptsClicks();

private:
    static inline int s_blocks = 0;
};

}  // namespace GameDevelopmentKit::Scripts

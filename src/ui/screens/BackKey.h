#pragma once
// The phone's Back key (Escape on the desktop): it presses the close button of
// the popup on top, as a tap on its cross would; with no popup up during a
// play it opens the settings, which pause the play. A popup without a close
// button (the win popup) keeps Back from reaching what lies under it.

class BackKey {
public:
    // What the key did: "close <popup>", "settings" or "none"; also traced.
    static const char* Press();
};

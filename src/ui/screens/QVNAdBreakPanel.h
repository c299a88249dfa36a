#pragma once
// The short "Ad break" panel put up before an interstitial. Made on first use
// from the layout for the screen's orientation, then shown and hidden; a
// screen that turns later keeps the panel it was made with.
//
// A missing layout is a content error: one error line, and the advert goes
// ahead without its panel.

#include "engine/Component.h"

class QVNAdBreakPanel : public engine::Component {
public:
    static constexpr const char* kPortraitLayout = "QVNAdBreakPortrait";
    static constexpr const char* kLandscapeLayout = "QVNAdBreakLandscape";

    static inline QVNAdBreakPanel* s_Instance = nullptr;

    ~QVNAdBreakPanel() override;

    static void Show();
    static void Hide();
};

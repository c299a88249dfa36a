#pragma once
// What the player sees of the simulated AdMob banners, MRECs and native
// overlays, and of the LevelPlay stand-in's banners (the banner's other
// network): a labelled grey panel for each loaded, visible one, at its real
// place and pixel size, above the game and below the test advert screen. A
// collapsible banner that came up expanded is drawn tall with a "Collapse"
// button that collapses it, as the network's own does.
//
// Standard positions sit on the screen's edges and corners. A custom (x, y)
// is where the network puts it: the view's top-left corner, x device-
// independent units from the screen's left edge and y down from its top
// (pixels = units x dpi / 160). That is what the kit's placements compute
// when they stand an MREC above a bottom banner.
//
// Lives on an object of its own that survives scene loads, made when the
// first view or overlay appears in a scene.

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Rect.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace platform::levelplay {
class LevelPlayBannerAd;
}

namespace platform::admob {

class BannerView;
class NativeOverlayAd;

class AdPlaceholders final : public engine::Component {
public:
    static constexpr const char* kObjectName = "AdmobPlaceholders";
    // Height in dp of an expanded collapsible banner.
    static constexpr int kExpandedHeightDp = 250;

    // Where a view or overlay is drawn, in screen pixels (origin lower-left).
    static engine::Rect PanelRect(const BannerView& view);
    static engine::Rect PanelRect(const NativeOverlayAd& overlay);
    static engine::Rect PanelRect(const levelplay::LevelPlayBannerAd& banner);
    // Main thread: makes the panels' object in the current scene when there is none.
    static void Ensure();
    static AdPlaceholders* Instance() { return s_instance; }
    // The panels drawn now, for tests.
    std::size_t PanelCount() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Panel {
        const void* key = nullptr;
        engine::GameObject* object = nullptr;
        engine::Text* label = nullptr;
        engine::GameObject* collapse = nullptr;
        bool used = false;
    };
    static constexpr int kPanelsMadeAhead = 3;
    // Longer than any label ("AdMob collapsible banner 1080 x 250" and the like).
    static constexpr std::size_t kLabelRoom = 64;
    // Live views gathered in a frame without the list growing.
    static constexpr std::size_t kViewRoom = 8;

    Panel& PanelFor(const void* key);
    Panel& MakePanel();
    void Place(Panel& panel, const engine::Rect& screenRect, const std::string& text, bool collapsible);

    std::vector<Panel> panels_;
    std::vector<std::weak_ptr<BannerView>> collapseTargets_;  // by panel index
    // Kept between frames so that a steady frame allocates nothing.
    std::vector<std::shared_ptr<BannerView>> liveViews_;
    std::string label_;
    static inline AdPlaceholders* s_instance = nullptr;
};

}  // namespace platform::admob

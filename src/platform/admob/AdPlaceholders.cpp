/*
 * Draws labelled grey panels where simulated banners and native overlays would appear. Ensure
 * makes the one object that does this. Each frame LateUpdate collects the adverts that are up,
 * gets each a panel from PanelFor, computes its place with PanelRect and shows it through Place,
 * then hides the panels no advert claimed. Panels are matched to adverts by address and reused.
 * Rectangles are in screen pixels from the lower-left corner until Place converts them to canvas
 * units.
 */
#include "platform/admob/AdPlaceholders.h"

#include <algorithm>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/admob/BannerView.h"
#include "platform/admob/DeviceScale.h"
#include "platform/admob/NativeOverlayAd.h"
#include "platform/levelplay/LevelPlayBannerAd.h"
#include "platform/standin/StandInBackend.h"
#include "platform/standin/TestAdvert.h"

namespace platform::admob {
namespace {

// The lower-left corner of a w x h panel at a standard position.
glm::vec2 Corner(AdPosition position, float w, float h) {
    // Y grows upwards, so the top edge is H - h. On a 1080 x 1920 screen a 320 x 50 panel at Top
    // lands at (380, 1870).
    const auto W = static_cast<float>(engine::Screen::width());
    const auto H = static_cast<float>(engine::Screen::height());
    switch (position) {
        case AdPosition::Top: return {(W - w) / 2, H - h};
        case AdPosition::Bottom: return {(W - w) / 2, 0};
        case AdPosition::TopLeft: return {0, H - h};
        case AdPosition::TopRight: return {W - w, H - h};
        case AdPosition::BottomLeft: return {0, 0};
        case AdPosition::BottomRight: return {W - w, 0};
        case AdPosition::Center: break;
    }
    // Center breaks out of the switch to here, and so would a value the switch does not list.
    return {(W - w) / 2, (H - h) / 2};
}

engine::GameObject* Child(const char* name, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    // Added at once because callers fetch it from the returned object without a null check.
    object->AddComponent<engine::RectTransform>();
    return object;
}

}  // namespace

engine::Rect AdPlaceholders::PanelRect(const BannerView& view) {
    const float w = view.GetWidthInPixels();
    float h = view.GetHeightInPixels();
    // Expanding only ever makes the panel taller: a view already above the expanded height keeps
    // its own.
    if (view.IsExpanded()) h = std::max(h, kExpandedHeightDp * DeviceScale());
    // A custom position counts dp from the top left, so y is flipped and the height taken off to
    // reach the lower edge. With a 1920 pixel screen, scale 2, y 100 and a panel 100 pixels high,
    // the result is 1920 - 200 - 100 = 1620.
    if (const auto custom = view.CustomPosition()) {
        const float left = static_cast<float>(custom->x) * DeviceScale();
        const float top = static_cast<float>(custom->y) * DeviceScale();
        return {left, static_cast<float>(engine::Screen::height()) - top - h, w, h};
    }
    const glm::vec2 corner = Corner(view.Position(), w, h);
    return {corner.x, corner.y, w, h};
}

engine::Rect AdPlaceholders::PanelRect(const NativeOverlayAd& overlay) {
    const float w = overlay.GetTemplateWidthInPixels();
    const float h = overlay.GetTemplateHeightInPixels();
    const glm::vec2 corner = Corner(overlay.Position(), w, h);
    return {corner.x, corner.y, w, h};
}

engine::Rect AdPlaceholders::PanelRect(const levelplay::LevelPlayBannerAd& banner) {
    const levelplay::LevelPlayAdSize& size = banner.Size();
    // A negative width stands for the full screen width; other widths are scaled from dp to
    // pixels.
    const float w = size.Width() < 0 ? static_cast<float>(engine::Screen::width())
                                     : static_cast<float>(size.Width()) * DeviceScale();
    const float h = static_cast<float>(size.Height()) * DeviceScale();
    // Whatever is not TopCenter is placed at the bottom.
    const bool top = banner.Position() == levelplay::LevelPlayBannerPosition::TopCenter;
    const glm::vec2 corner = Corner(top ? AdPosition::Top : AdPosition::Bottom, w, h);
    return {corner.x, corner.y, w, h};
}

void AdPlaceholders::Ensure() {
    // Objects are made on the main thread only; the worker runs while it waits.
    if (s_instance || !engine::Scene::Current() || standin::StandInBackend::Get().OnWorkerThread()) return;
    engine::GameObject* object = engine::GameObject::Create(kObjectName);
    if (!object) return;
    object->DontDestroyOnLoad();
    object->AddComponent<engine::RectTransform>()->StretchToParent();
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    // One below the test advert, so the panels are drawn beneath it.
    canvas->SetSortingOrder(standin::TestAdvert::kSortingOrder - 1);
    // Added last, so the rect and canvas are already there when Awake builds panels under this
    // object.
    object->AddComponent<AdPlaceholders>();
}

void AdPlaceholders::Awake() {
    s_instance = this;
    // A panel for each kind that can be up at once (banner, MREC, native
    // overlay), made now: an advert coming up in play then makes no objects.
    label_.reserve(kLabelRoom);
    liveViews_.reserve(kViewRoom);
    panels_.reserve(kPanelsMadeAhead);
    collapseTargets_.reserve(kPanelsMadeAhead);
    // Hidden at once, because PanelFor takes only inactive panels as free.
    for (int i = 0; i < kPanelsMadeAhead; ++i) MakePanel().object->SetActive(false);
}

void AdPlaceholders::OnDestroy() {
    // Another instance being destroyed must not clear the pointer to the registered one.
    if (s_instance == this) s_instance = nullptr;
}

// Counts the panels being shown, not those made ahead and hidden.
std::size_t AdPlaceholders::PanelCount() const {
    return static_cast<std::size_t>(
        std::count_if(panels_.begin(), panels_.end(), [](const Panel& p) { return p.object && p.object->activeSelf(); }));
}

// An advert keeps the panel it already has; failing that it takes a free one, and only then is a
// new one made. The reference lasts until the next MakePanel, which may move the vector's
// elements.
AdPlaceholders::Panel& AdPlaceholders::PanelFor(const void* key) {
    for (Panel& panel : panels_) {
        if (panel.key == key) return panel;
    }
    for (Panel& panel : panels_) {
        // Being unused is not enough: an advert later in this frame's pass may still own a panel
        // that is showing. The active check keeps it from being taken.
        if (!panel.used && !panel.object->activeSelf()) {
            panel.key = key;
            return panel;
        }
    }
    Panel& panel = MakePanel();
    panel.key = key;
    return panel;
}

AdPlaceholders::Panel& AdPlaceholders::MakePanel() {
    Panel panel;
    panel.object = Child("panel", &gameObject());
    panel.object->AddComponent<engine::Image>()->SetColor({0.55f, 0.57f, 0.6f, 0.95f});
    engine::GameObject* label = Child("label", panel.object);
    label->GetComponent<engine::RectTransform>()->StretchToParent();
    panel.label = label->AddComponent<engine::Text>();
    panel.label->SetColor({1, 1, 1, 1});
    panel.label->SetAlignment(engine::TextAnchor::MiddleCenter);
    panel.label->ReserveText(kLabelRoom);
    panel.collapse = Child("Collapse", panel.object);
    panel.collapse->AddComponent<engine::Image>()->SetColor({0.2f, 0.2f, 0.22f, 1});
    panel.collapse->AddComponent<engine::Button>();
    engine::GameObject* caption = Child("caption", panel.collapse);
    caption->GetComponent<engine::RectTransform>()->StretchToParent();
    auto* captionText = caption->AddComponent<engine::Text>();
    captionText->SetText("Collapse");
    captionText->SetFontSize(32);
    captionText->SetAlignment(engine::TextAnchor::MiddleCenter);
    panels_.push_back(panel);
    // Grows together with panels_, so one index serves both vectors.
    collapseTargets_.emplace_back();
    const std::size_t index = panels_.size() - 1;
    // Captures the index, not the panel, because growth of the vector would leave a captured
    // reference dangling.
    panels_.back().collapse->GetComponent<engine::Button>()->onClick.Add(
        engine::Delegate<void()>::FromLambda(this, [this, index] {
            // The target is held weakly: a press after the view is gone, or before one was ever
            // set, does nothing.
            if (auto view = collapseTargets_[index].lock()) view->Collapse();
        }));
    return panels_.back();
}

void AdPlaceholders::Place(Panel& panel, const engine::Rect& screenRect, const std::string& text, bool collapsible) {
    panel.used = true;
    const engine::CanvasMapping mapping = engine::CanvasMapping::Current();
    const glm::vec2 lowerLeft = mapping.ToCanvas({screenRect.x, screenRect.y});
    // The lower bound keeps a zero scale from causing a division by zero.
    const glm::vec2 size = glm::vec2(screenRect.width, screenRect.height) / std::max(mapping.scale, 1e-6f);
    auto* rect = panel.object->GetComponent<engine::RectTransform>();
    // With anchors and pivot at the lower left, the anchored position is simply the panel's
    // lower-left corner.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(lowerLeft);
    // Set only on a change: each set makes the label fit its text again.
    if (panel.label->text() != text) panel.label->SetText(text);
    // About a third of the panel's height within 12 to 40: a height of 50 gives 17, 20 gives 12
    // and 200 gives 40.
    const int fontSize = std::clamp(static_cast<int>(size.y * 0.35f), 12, 40);
    if (panel.label->fontSize() != fontSize) panel.label->SetFontSize(fontSize);
    panel.collapse->SetActive(collapsible);
    if (collapsible) {
        auto* button = panel.collapse->GetComponent<engine::RectTransform>();
        // Pinned to the panel's upper-right corner, so the negative offset moves the button 8
        // units inwards.
        button->SetAnchors({1, 1}, {1, 1});
        button->SetPivot({1, 1});
        button->SetSizeDelta({200, 60});
        button->SetAnchoredPosition({-8, -8});
    }
    panel.object->SetActive(true);
}

void AdPlaceholders::LateUpdate() {
    // Marks are cleared first, set again by Place, and read by the last loop to find panels whose
    // advert has gone.
    for (Panel& panel : panels_) panel.used = false;
    BannerView::LiveViews(liveViews_);
    for (const auto& view : liveViews_) {
        // A view skipped here claims no panel, so one it had before is hidden at the end of this
        // pass.
        if (!view->IsVisible() || !view->IsLoaded()) continue;
        Panel& panel = PanelFor(view.get());
        // The index comes from the panel's place in the vector, so it must be taken before
        // anything adds another panel.
        const std::size_t index = static_cast<std::size_t>(&panel - panels_.data());
        collapseTargets_[index] = view;
        const AdSize size = view->Size();
        label_.clear();
        if (view->IsMediumRectangle())
            fmt::format_to(std::back_inserter(label_), "AdMob MREC {} x {}", size.Width, size.Height);
        else
            fmt::format_to(std::back_inserter(label_), "AdMob {}banner {} x {}",
                           view->IsExpanded() ? "collapsible " : "", size.Width, size.Height);
        Place(panel, PanelRect(*view), label_, view->IsExpanded());
    }
    liveViews_.clear();  // holds no view past the frame
    for (const levelplay::LevelPlayBannerAd* banner : levelplay::LevelPlayBannerAd::Alive()) {
        // Unlike the AdMob views above, these are tested for visibility only.
        if (!banner->IsVisible()) continue;
        Panel& panel = PanelFor(banner);
        const levelplay::LevelPlayAdSize& size = banner->Size();
        label_.clear();
        fmt::format_to(std::back_inserter(label_), "LevelPlay banner {} x {}", size.Width(), size.Height());
        Place(panel, PanelRect(*banner), label_, false);
    }
    // Visible yields at most one overlay, so no loop is needed.
    if (auto overlay = NativeOverlayAd::Visible()) {
        Panel& panel = PanelFor(overlay.get());
        label_.clear();
        fmt::format_to(std::back_inserter(label_), "AdMob native overlay ({})", overlay->Style().TemplateId);
        Place(panel, PanelRect(*overlay), label_, false);
    }
    for (Panel& panel : panels_) {
        if (panel.used) continue;
        // Drops the address, which a later advert could reuse. Once hidden as well, the panel is
        // free for the next advert that needs one.
        panel.key = nullptr;
        if (panel.object->activeSelf()) panel.object->SetActive(false);
    }
}

}  // namespace platform::admob

#pragma once
// A native overlay of the simulated AdMob network: loaded with options, then
// drawn with a template style at a standard position. Rendering makes it
// visible and records its impression (with its paid value) once per advert;
// Show and Hide toggle a rendered overlay. A template other than "small" or
// "medium" renders nothing, with one warning.
//
// Notifications run on the sandbox's calling thread; handlers are set on the
// main thread while the stand-in worker is idle.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/admob/AdError.h"
#include "platform/admob/AdPosition.h"
#include "platform/admob/AdRequest.h"
#include "platform/admob/AdValue.h"
#include "platform/admob/NativeAdOptions.h"
#include "platform/admob/NativeTemplateStyle.h"

namespace platform::admob {

class NativeOverlayAd : public std::enable_shared_from_this<NativeOverlayAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<NativeOverlayAd> ad, std::optional<AdError> error)>;

    static void Load(const std::string& adUnitId, const AdRequest& request, const NativeAdOptions& options,
                     LoadCallback onLoaded);

    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;

    void RenderTemplate(const NativeTemplateStyle& style, AdPosition position);
    void Show();
    void Hide();
    void Destroy();

    // 0 until rendered.
    float GetTemplateHeightInPixels() const;
    float GetTemplateWidthInPixels() const;

    // What the front end draws and tests read.
    bool IsRendered() const { return rendered_; }
    bool IsVisible() const { return visible_; }
    bool IsDestroyed() const { return destroyed_; }
    int RenderCount() const { return renderCount_; }
    const NativeTemplateStyle& Style() const { return style_; }
    AdPosition Position() const { return position_; }
    const NativeAdOptions& Options() const { return options_; }

    // The overlay on screen, if any, for the front end.
    static std::shared_ptr<NativeOverlayAd> Visible();

    explicit NativeOverlayAd(NativeAdOptions options) : options_(options) {}

private:
    NativeAdOptions options_;
    NativeTemplateStyle style_;
    AdPosition position_ = AdPosition::Bottom;
    int heightDp_ = 0;
    int widthDp_ = 0;
    bool rendered_ = false;
    bool visible_ = false;
    bool destroyed_ = false;
    bool impressionRecorded_ = false;
    int renderCount_ = 0;
};

}  // namespace platform::admob

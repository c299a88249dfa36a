#pragma once
// A screen element that shows one house advert: its video, its title and a
// call-to-action label, with a button that opens the advert's click-through
// address. One frame after it starts it asks the manager for an advert; the
// video plays, and the impression is reported (once in the component's
// life), only while the element is enabled.
//
//   auto* ad = panel->AddComponent<QVNVideoAdController>();
//   ad->_videoPlayer = player; ad->_txtTitle = title; ad->_txtCta = cta;
//   ad->_placement = "win";
//   button->onClick.Add({ad, &QVNVideoAdController::OnCtaClick});

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "kit/crosspromotion/QVNAd.h"

namespace engine {
class Text;
class VideoPlayer;
}  // namespace engine

namespace QuorvaneFoundation::CrossPromotion {

class QVNVideoAdController final : public engine::Component {
public:
    engine::VideoPlayer* _videoPlayer = nullptr;
    engine::Text* _txtTitle = nullptr;
    engine::Text* _txtCta = nullptr;
    std::string _placement = "default";
    // Shown once an advert is assigned (the title, label and poster), so an
    // element with no advert shows nothing; may be null.
    engine::GameObject* _content = nullptr;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnCtaClick();

    bool videoLoaded() const { return _videoLoaded; }
    bool impressionReported() const { return _impressionReported; }
    const std::optional<QVNAd>& ad() const { return _ad; }

private:
    engine::Routine RequestAdNextFrame();
    void OnAdLoaded(const QVNAd& ad);
    void Present();
    void ReportImpression();

    bool _videoLoaded = false;
    std::optional<QVNAd> _ad;
    bool _isPresenting = false;
    bool _impressionReported = false;
};

}  // namespace QuorvaneFoundation::CrossPromotion

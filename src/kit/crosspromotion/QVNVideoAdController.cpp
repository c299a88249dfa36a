/*
 * Shows one house advert and ties its video and impression to whether the element is enabled.
 * Start asks the manager for an advert a frame later, and OnAdLoaded fills the widgets whenever
 * the answer comes. The advert and the enabling can come in either order, so both OnAdLoaded and
 * OnEnable may call Present, guided by two flags.
 */
#include "kit/crosspromotion/QVNVideoAdController.h"

#include "engine/Browser.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/VideoPlayer.h"
#include "engine/ui/Text.h"
#include "kit/crosspromotion/CrossPromotionAdManager.h"

namespace QuorvaneFoundation::CrossPromotion {
namespace {
bool OpensInBrowserOrStore(std::string_view url) {
    for (std::string_view scheme : {"https://", "http://", "market://"})
        if (url.substr(0, scheme.size()) == scheme) return true;
    return false;
}

// Requesting and removing both build their delegate here, so the two name the same object and
// method.
CrossPromotionAdManager::AdCallback Handler(QVNVideoAdController* self, void (QVNVideoAdController::*method)(const QVNAd&)) {
    return {self, method};
}
}  // namespace

void QVNVideoAdController::Awake() {
    if (_content) _content->SetActive(false);
}

void QVNVideoAdController::Start() { StartCoroutine(RequestAdNextFrame()); }

engine::Routine QVNVideoAdController::RequestAdNextFrame() {
    co_await engine::NextFrame{};
    CrossPromotionAdManager::Instance().RequestAd(Handler(this, &QVNVideoAdController::OnAdLoaded));
}

void QVNVideoAdController::OnAdLoaded(const QVNAd& ad) {
    // A copy is kept because the later impression and click reports need the advert after this
    // call has returned.
    _ad = ad;
    if (_videoPlayer) _videoPlayer->SetUrl(ad.videoUrl);
    if (_txtTitle) _txtTitle->SetText(ad.title);
    // With no label variants the text already on the label stays.
    if (_txtCta && !ad.ctaTexts.empty()) {
        const int pick = engine::Random::Range(0, static_cast<int>(ad.ctaTexts.size()));
        _txtCta->SetText(ad.ctaTexts[static_cast<std::size_t>(pick)]);
    }
    if (_content) _content->SetActive(true);
    // If the element is disabled now, nothing plays; _videoLoaded lets the next OnEnable do it.
    if (_isPresenting) Present();
    _videoLoaded = true;
}

void QVNVideoAdController::OnEnable() {
    _isPresenting = true;
    if (_videoLoaded) Present();
}

void QVNVideoAdController::OnDisable() {
    _isPresenting = false;
    if (_videoPlayer) _videoPlayer->Pause();
}

void QVNVideoAdController::OnDestroy() {
    // The request may still be waiting in the manager, which would otherwise call a destroyed
    // component.
    CrossPromotionAdManager::Instance().RemovePendingListener(Handler(this, &QVNVideoAdController::OnAdLoaded));
}

void QVNVideoAdController::Present() {
    if (_videoPlayer) _videoPlayer->Play();
    ReportImpression();
}

void QVNVideoAdController::ReportImpression() {
    // Each enabling restarts play and comes through here, but only the first with an advert
    // reports.
    if (_impressionReported || !_ad) return;
    CrossPromotionAdManager::Instance().ReportImpression(*_ad, _placement);
    _impressionReported = true;
}

void QVNVideoAdController::OnCtaClick() {
    // Without an address there is nothing to open, and no click is reported either.
    if (!_ad || _ad->trackingUrl.empty()) return;
    CrossPromotionAdManager& manager = CrossPromotionAdManager::Instance();
    manager.ReportClick(*_ad, _placement);
    // The address comes from a downloaded document: only a web page or a
    // store page is handed to the system, never a file or another app's scheme.
    const std::string url = manager.GetContextTrackingUrl(*_ad, _placement);
    if (!OpensInBrowserOrStore(url)) {
        engine::Log::Warningf("QVNVideoAdController: advert {} has a click-through address that is not a web or "
                              "store page; not opened",
                              _ad->id);
        return;
    }
    engine::Browser::OpenURL(url);
}

}  // namespace QuorvaneFoundation::CrossPromotion

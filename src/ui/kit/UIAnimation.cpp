/*
 * Fades a popup by blending its graphics between two sets of colours, one step a frame. Setup
 * records the shown colours; Show and Close each drop the running fade and start a new one, which
 * holds the input gate until it ends. A finished fade frees the gate before it calls its finish
 * delegate.
 */
#include "ui/kit/UIAnimation.h"

#include <functional>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/kit/UIInputGate.h"

namespace GameDevelopmentKit::Scripts {
namespace {

// Walks depth first, parents before children. An inactive child is skipped with its whole subtree.
template <typename G>
void Collect(engine::GameObject& object, bool isRoot, std::vector<G*>& out) {
    // The popup itself may be hidden while this runs (at build time); only
    // what is hidden inside it is left out.
    if (!isRoot && !object.activeSelf()) return;
    for (const auto& component : object.components())
        if (auto* graphic = dynamic_cast<G*>(component.get()); graphic && graphic->enabled()) out.push_back(graphic);
    for (const auto& child : object.children()) Collect(*child, false, out);
}

// Stops at the shortest list, so lists that differ in length are not overrun. An alpha going from
// 0 to 0.8 is 0.6 at f = 0.75.
template <typename G>
void Lerp(const std::vector<G*>& graphics, const std::vector<glm::vec4>& from, const std::vector<glm::vec4>& to,
          float f) {
    for (std::size_t i = 0; i < graphics.size() && i < from.size() && i < to.size(); ++i)
        if (graphics[i]) graphics[i]->SetColor(from[i] + (to[i] - from[i]) * f);
}

template <typename G>
void Colors(const std::vector<G*>& graphics, std::vector<glm::vec4>& colors) {
    colors.clear();
    for (G* g : graphics) colors.push_back(g ? g->color() : glm::vec4(0.0f));
}

// Only alpha drops to zero; keeping the colour stops graphics from darkening as they fade out.
void Transparent(const std::vector<glm::vec4>& from, std::vector<glm::vec4>& colors) {
    colors.assign(from.begin(), from.end());
    for (glm::vec4& c : colors) c.a = 0.0f;
}

}  // namespace

void UIAnimation::Show() {
    StopAllCoroutines();
    // A stopped routine never reaches its own Release, so its block is given back here; otherwise
    // the gate's count would stay up.
    Release();
    StartCoroutine(Fade(true));
}

void UIAnimation::Close() {
    if (!gameObject().activeInHierarchy()) return;
    StopAllCoroutines();
    Release();
    StartCoroutine(Fade(false));
}

void UIAnimation::Setup() {
    listImage.clear();
    listText.clear();
    Collect(gameObject(), true, listImage);
    Collect(gameObject(), true, listText);
    // Present colours become the fade-in targets, so Setup has to run before anything makes the
    // graphics transparent.
    Colors(listImage, listColorImage);
    Colors(listText, listColorText);
    for (auto* colors : {&startImage_, &targetImage_}) colors->reserve(listImage.size());
    for (auto* colors : {&startText_, &targetText_}) colors->reserve(listText.size());
}

void UIAnimation::OnDisable() {
    // A popup switched off mid-fade (its routine dies with it) must not
    // leave the whole UI deaf.
    Release();
}

// The flag makes repeated calls harmless: one Block is matched by one Unblock, and blocks held by
// other popups stay.
void UIAnimation::Release() {
    if (!blocking_) return;
    blocking_ = false;
    UIInputGate::Unblock();
}

engine::Routine UIAnimation::Fade(bool in) {
    UIInputGate::Block();
    blocking_ = true;

    // Starting from the colours on screen lets a fade that interrupts another carry on without a
    // jump.
    Colors(listImage, startImage_);
    Colors(listText, startText_);
    if (!in) {
        Transparent(startImage_, targetImage_);
        Transparent(startText_, targetText_);
    }
    const std::vector<glm::vec4>& startImage = startImage_;
    const std::vector<glm::vec4>& startText = startText_;
    const std::vector<glm::vec4>& targetImage = in ? listColorImage : targetImage_;
    const std::vector<glm::vec4>& targetText = in ? listColorText : targetText_;

    for (float elapsed = 0.0f; elapsed < duration; elapsed += engine::Time::deltaTime()) {
        float f = curveContainer.Evaluate(elapsed / duration);
        Lerp(listImage, startImage, targetImage, f);
        Lerp(listText, startText, targetText, f);
        co_await engine::NextFrame{};
    }
    // The loop ends before drawing the full step: with a duration of 0.2 and frames of 0.15 it
    // draws at 0 and 0.75 of the way. This lands exactly on the target, also when duration is zero
    // and the loop, with its division, is skipped.
    Lerp(listImage, startImage, targetImage, 1.0f);
    Lerp(listText, startText, targetText, 1.0f);

    Release();
    // Called through a copy, so a handler may replace the member while it runs.
    const Action finish = in ? OnShowFinish : OnCloseFinish;
    if (finish) finish();
}

}  // namespace GameDevelopmentKit::Scripts

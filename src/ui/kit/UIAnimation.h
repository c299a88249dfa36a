#pragma once
// The colour fade of a popup: in when it is shown, out when it is closed.
// While a fade runs, UI input is blocked (UIInputGate), so nothing on any
// screen can be tapped mid-fade.
//
// Fades step once per frame on game time. The listed graphics are the
// popup's own children and live as long as it does; null entries are
// skipped.

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Delegate.h"
#include "ui/kit/CurvePreset.h"

namespace engine {
class Image;
class Text;
class Graphic;
}  // namespace engine

namespace GameDevelopmentKit::Scripts {

class UIAnimation : public engine::Component {
public:
    using Action = engine::Delegate<void()>;

    std::vector<engine::Image*> listImage;
    std::vector<engine::Text*> listText;
    // Colours when fully shown, index for index with the lists above.
    std::vector<glm::vec4> listColorImage;
    std::vector<glm::vec4> listColorText;
    CurvePreset curveContainer{engine::Ease::OutQuad};
    float duration = 0.2f;
    Action OnShowFinish;
    Action OnCloseFinish;

    // Stops any fade in progress and fades in.
    void Show();
    // Fades out, only while the object is active in the scene: a closed
    // popup is not closed again and nothing is deactivated.
    void Close();
    // Lists every active image and text under the object, with their present
    // colours as the shown colours.
    void Setup();

    bool isFading() const { return blocking_; }

    void OnDisable() override;

private:
    engine::Routine Fade(bool in);
    void Release();

    bool blocking_ = false;  // holds one UIInputGate block
    // The running fade's start colours and, fading out, its end colours; one
    // fade runs at a time and the lists keep their capacity, so a fade
    // allocates nothing.
    std::vector<glm::vec4> startImage_, startText_, targetImage_, targetText_;
};

}  // namespace GameDevelopmentKit::Scripts

/*
 * Teaches the layout builder to assemble a video advert element, adding the controller and player
 * to the object and handing the controller its named descendants.
 */
#include "ui/screens/QVNVideoAdLayout.h"

#include "engine/GameObject.h"
#include "engine/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/crosspromotion/QVNVideoAdController.h"
#include "ui/kit/LayoutBuilder.h"

void QVNVideoAdLayout::RegisterLayoutComponent() {
    using GameDevelopmentKit::Scripts::LayoutBuilder;
    using QuorvaneFoundation::CrossPromotion::QVNVideoAdController;
    // Popups call this each time they are asked for, so a type already known is left alone.
    if (LayoutBuilder::HasComponent(kLayoutType)) return;
    LayoutBuilder::RegisterComponent(kLayoutType, [](engine::GameObject& object, const LayoutBuilder::Json& node,
                                                     engine::GameObject&) {
        auto* controller = object.AddComponent<QVNVideoAdController>();
        // A layout that names no placement gets "default".
        controller->_placement = LayoutBuilder::String(node, "placement", "default");
        controller->_videoPlayer = object.AddComponent<engine::VideoPlayer>();
        controller->_content = &LayoutBuilder::Named(object, "content");
        controller->_content->SetActive(false);  // until an advert is assigned
        // The title and call-to-action texts are looked up on the named objects themselves, so the
        // Text component has to sit there and not on a child.
        controller->_txtTitle = LayoutBuilder::Named(object, "title").GetComponent<engine::Text>();
        controller->_txtCta = LayoutBuilder::Named(object, "cta").GetComponent<engine::Text>();
        // An "OnCtaClick" object without a Button leaves the element without a click action.
        if (auto* button = LayoutBuilder::Named(object, "OnCtaClick").GetComponent<engine::Button>())
            button->onClick.Add({controller, &QVNVideoAdController::OnCtaClick});
    });
}

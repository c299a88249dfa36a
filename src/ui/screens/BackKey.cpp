/*
 * Decides what Back does from the boxes on show. The topmost popup is asked first and ends the
 * search whether or not it can be closed; only without one is the HUD tried. The returned word is
 * the bare action, and the popup's name goes to the trace.
 */
#include "ui/screens/BackKey.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/ui/Button.h"
#include "ui/kit/BaseBox.h"
#include "ui/screens/GameCanvas.h"

using GameDevelopmentKit::Scripts::BaseBox;

namespace {

// Boxes that are not popups: the toast, the HUD and the home screen.
bool IsPopup(const BaseBox& box) {
    const std::string& name = box.boxName();
    return name != "PopupText" && name != "GameCanvas" && name != "HomeCanvas";
}

// Depth first, excluding the object itself. The first match wins even if it is inactive, and Press
// then treats the popup as having no close button.
engine::GameObject* Descendant(engine::GameObject& object, std::string_view name) {
    for (const auto& child : object.children()) {
        if (child->name() == name) return child.get();
        if (engine::GameObject* found = Descendant(*child, name)) return found;
    }
    return nullptr;
}

const char* Traced(const char* what, const std::string& popup = {}) {
    if (engine::Trace::Enabled()) engine::Trace::Emit("back", {{"action", what}, {"popup", popup}});
    return what;
}

}  // namespace

const char* BackKey::Press() {
    if (BaseBox* top = BaseBox::TopmostShown(IsPopup)) {
        engine::GameObject* close = Descendant(top->gameObject(), "OnClickClose");
        auto* button = close && close->activeInHierarchy() ? close->GetComponent<engine::Button>() : nullptr;
        if (!button) return Traced("none", top->boxName());
        button->Press();
        return Traced("close", top->boxName());
    }
    // A missing box and a box of another type both end up null here.
    auto* hud = dynamic_cast<GameCanvas*>(BaseBox::Find("GameCanvas"));
    if (hud && hud->gameObject().activeInHierarchy()) {
        hud->OnClickSetting();
        return Traced("settings");
    }
    return Traced("none");
}

#pragma once
// Builds screens and popups from layout files: assets/Layouts/<Name>.json is
// a tree of widgets on the 1080 x 1920 reference canvas.
//
// A widget is a JSON object; every member but "name" is optional:
//
//   {
//     "name": "OnClickSetting",        object name; buttons are named after the
//                                      operation they run (see LayoutBinding)
//     "type": "button",                empty | image | text | button | toggle
//     "active": true,                  the root defaults to false (popups start hidden)
//     "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
//     "anchor": [1, 1],                shorthand: anchorMin = anchorMax
//     "stretch": true,                 fill the parent (anchors 0..1, no offsets)
//     "pos": [0, 0], "size": [100, 100],   anchored position and sizeDelta
//     "scale": 1.0,
//     "color": "#FFC83D" | "#FFC83DCC" | [1, 0.8, 0.2, 1] | "gold",
//                                      a bare word names a colour of the style
//     "shape": "rect" | "rounded" | "circle",  "radius": 24,
//                                      drawn when there is no sprite
//     "sprite": "coin",                picture name (the renderer may draw the
//                                      shape instead when it has no such picture)
//     "fill": "horizontal" | "vertical" | "radial", "fillAmount": 0.0,
//                                      a filled image (progress bars)
//     "raycast": false,                let taps through (images and texts)
//     "text": "LEVEL 1", "fontSize": 64, "align": "MiddleCenter",
//     "minFontSize": 40,               texts wrap in their rect and shrink down to
//                                      this (half the font size when absent)
//     "font": "bold" | "regular",      the face (bold when absent; any other
//                                      name is warned about and drawn bold)
//     "interactable": true,            buttons and toggles
//     "isOn": true,                    toggles
//     "components": ["GameButton", {"type": "LogButton", "buttonName": "btn_setting"}],
//     "children": [ ...widgets... ]
//   }
//
// The root may also carry "canvas": {"sortingOrder": 0} (a Canvas with its
// own sorting; popups take their order when shown) and "animation":
// {"duration": 0.2, "curve": "OutQuad"} (a UIAnimation over every graphic,
// whose authored colours become the fade targets; the graphics start
// transparent so the first showing fades in).
//
// Style: assets/Layouts/Style.json holds "colors" (name -> colour) and
// "buttonPresets" (name -> {"scaleDown", "duration", "curve"}) shared by all
// layouts; a GameButton names one with "preset".
//
// Errors: a missing file, text that is not JSON, an unknown type, component
// or colour, or a member of the wrong kind fails the whole build with one
// error line naming the file; nothing is left in the scene.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "ui/kit/ButtonPreset.h"

namespace engine {
class GameObject;
}

namespace GameDevelopmentKit::Scripts {

// Thrown by the builder's readers and by component factories; the builder
// turns it into the one error line.
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LayoutBuilder {
public:
    using Json = nlohmann::json;
    // Adds a component named in "components" to `object`. Factories run after
    // the whole tree exists, in tree order, so they may look up other objects
    // under `root` by name. Throw LayoutError for bad values.
    using ComponentFactory =
        std::function<void(engine::GameObject& object, const Json& node, engine::GameObject& root)>;

    // The resource a layout is read from: "Layouts/" + name.
    static std::string ResourceName(std::string_view layoutName);

    // Builds layout `layoutName` under `parent` (a scene root when null).
    // Null, with one error line naming the file, when it cannot be built.
    static engine::GameObject* Build(std::string_view layoutName, engine::GameObject* parent = nullptr);
    // The same from a document already read; `origin` names it in errors.
    static engine::GameObject* BuildFromText(std::string_view text, std::string_view origin,
                                             engine::GameObject* parent = nullptr);

    // Component names usable in "components". The kit's own (GameButton,
    // LogButton, ToggleUI) are always known; screens register theirs before
    // building. A second registration replaces the first.
    static void RegisterComponent(const std::string& typeName, ComponentFactory factory);
    static bool HasComponent(std::string_view typeName);

    // Typed readers for factories: a missing key gives the fallback, a value
    // of the wrong kind throws LayoutError.
    static float Float(const Json& node, std::string_view key, float fallback);
    static bool Bool(const Json& node, std::string_view key, bool fallback);
    static std::string String(const Json& node, std::string_view key, std::string_view fallback);
    static glm::vec2 Vec2(const Json& node, std::string_view key, glm::vec2 fallback);
    static glm::vec4 Color(const Json& node, std::string_view key, glm::vec4 fallback);
    static engine::Ease EaseNamed(const Json& node, std::string_view key, engine::Ease fallback);
    // The named preset of the style with this node's own fields on top.
    static ButtonPreset Preset(const Json& node);
    // The descendant of `root` (or root itself) named `name`; throws when absent.
    static engine::GameObject& Named(engine::GameObject& root, std::string_view name);
};

}  // namespace GameDevelopmentKit::Scripts

/*
 * Turns a JSON layout into a tree of game objects whose root is inactive, or logs an error and
 * returns null. BuildFromText makes three passes over the parsed document: create the widgets,
 * attach their components, then add the root's animation. The order matters, because a component
 * factory may look up any widget by name. The field readers throw LayoutError on a value of the
 * wrong kind, and BuildFromText catches it and destroys the partial tree. Style colours and button
 * presets reach the readers through g_style, which is set just for those passes.
 */
#include "ui/kit/LayoutBuilder.h"

#include <array>
#include <map>
#include <optional>
#include <utility>

#include "engine/JsonDocument.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/kit/GameButton.h"
#include "ui/kit/LogButton.h"
#include "ui/kit/IconTable.h"
#include "ui/kit/ToggleUI.h"
#include "ui/kit/UIAnimation.h"

namespace GameDevelopmentKit::Scripts {
namespace {

using Json = LayoutBuilder::Json;

// Holds the "colors" and "buttonPresets" that layouts refer to by name; it is loaded again for
// each build.
constexpr std::string_view kStyleResource = "Layouts/Style";
// The faces a text's "font" may name.
constexpr std::string_view kBoldFace = "bold", kRegularFace = "regular";

// The style of the build in progress. Builds run on the main thread and do
// not nest (a factory never builds another layout), so one pointer will do.
const Json* g_style = nullptr;

std::string Quoted(std::string_view s) {
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted.push_back('"');
    quoted.append(s);
    quoted.push_back('"');
    return quoted;
}

// Null means the key is absent or the node is not an object, which lets callers chain lookups
// without checking each level. A key whose value is JSON null counts as present, so the typed
// readers reject it instead of using their fallback. The pointer is into `node` and lives no
// longer than it.
const Json* Member(const Json& node, std::string_view key) {
    if (!node.is_object()) return nullptr;
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
}

// Gives messages such as: "size" should be a pair of numbers [x, y]. It never returns, so callers
// may use the value right after the check.
[[noreturn]] void Bad(std::string_view key, std::string_view expected) {
    throw LayoutError(Quoted(key) + " should be " + std::string(expected));
}

// The registry is built on first use, so RegisterComponent works at any point in start-up, and the
// kit's own factories are in place before any other is added. The transparent comparator allows
// lookups by string_view without making a string.
std::map<std::string, LayoutBuilder::ComponentFactory, std::less<>>& Factories() {
    static std::map<std::string, LayoutBuilder::ComponentFactory, std::less<>> factories = [] {
        std::map<std::string, LayoutBuilder::ComponentFactory, std::less<>> kit;
        kit["GameButton"] = [](engine::GameObject& object, const Json& node, engine::GameObject&) {
            object.AddComponent<GameButton>()->buttonPreset = LayoutBuilder::Preset(node);
        };
        kit["LogButton"] = [](engine::GameObject& object, const Json& node, engine::GameObject&) {
            if (!object.GetComponent<engine::Button>()) throw LayoutError("LogButton on " + Quoted(object.name()) + ", which is not a button");
            object.AddComponent<LogButton>()->_buttonName = LayoutBuilder::String(node, "buttonName", object.name());
            // Room for the operation the layout binds later and for the log,
            // which joins the click list whenever the popup shows.
            auto& clicks = object.GetComponent<engine::Button>()->onClick;
            clicks.Reserve(clicks.Count() + 2);
        };
        kit["ToggleUI"] = [](engine::GameObject& object, const Json& node, engine::GameObject&) {
            if (!object.GetComponent<engine::Button>()) throw LayoutError("ToggleUI on " + Quoted(object.name()) + ", which is not a button");
            auto* toggle = object.AddComponent<ToggleUI>();
            // The search starts at the toggle's own object, not the layout's root, so many toggles
            // in one layout can each have a child called "Knob".
            engine::GameObject& knob = LayoutBuilder::Named(object, LayoutBuilder::String(node, "knob", "Knob"));
            toggle->imageSwitch = knob.GetComponent<engine::Image>();
            if (!toggle->imageSwitch) throw LayoutError("ToggleUI knob " + Quoted(knob.name()) + " is not an image");
            toggle->spriteOn = LayoutBuilder::String(node, "spriteOn", "");
            toggle->spriteOff = LayoutBuilder::String(node, "spriteOff", "");
            // The component's own value serves as the fallback here and for maxX and isOn, so a
            // key left out keeps the default ToggleUI declares.
            toggle->minPositionXSwitch = LayoutBuilder::Float(node, "minX", toggle->minPositionXSwitch);
            toggle->maxPositionXSwitch = LayoutBuilder::Float(node, "maxX", toggle->maxPositionXSwitch);
            toggle->isOn = LayoutBuilder::Bool(node, "isOn", toggle->isOn);
        };
        return kit;
    }();
    return factories;
}

// Takes #RRGGBB or #RRGGBBAA; the caller has already checked the '#'. For "#FF8000" the loop runs
// (7 - 1) / 2 = 3 times: the second pair, "80", gives 8 * 16 + 0 = 128, or about 0.502, and alpha
// keeps its initial 1. A character that is not a hex digit gives nullopt.
std::optional<glm::vec4> ParseHex(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    std::array<float, 4> channels{1, 1, 1, 1};
    for (std::size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        int value = 0;
        for (std::size_t k = 0; k < 2; ++k) {
            char c = text[1 + i * 2 + k];
            int digit = (c >= '0' && c <= '9') ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return glm::vec4(channels[0], channels[1], channels[2], channels[3]);
}

// Accepts an array, a hex string or a name. An array of three leaves alpha at 1; one of another
// length falls through to the string check and is rejected. The built-in white, black and clear
// are tested before the style, so a style cannot redefine them. Names are looked up at depths 0 to
// 3: if "a" names "b" and "b" names "a", the fifth call, at depth 4, throws unknown colour "a".
// Outside a build g_style is null, so style names are unknown there.
glm::vec4 ParseColor(const Json& value, std::string_view key, int depth = 0) {
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        glm::vec4 c(1.0f);
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) Bad(key, "a colour: [r, g, b, a] numbers 0..1");
            c[static_cast<int>(i)] = value[i].get<float>();
        }
        return c;
    }
    if (!value.is_string()) Bad(key, "a colour: \"#RRGGBB\", \"#RRGGBBAA\", [r, g, b, a] or a style colour name");
    const auto& text = value.get_ref<const std::string&>();
    if (!text.empty() && text[0] == '#') {
        if (auto c = ParseHex(text)) return *c;
        Bad(key, "a colour: " + Quoted(text) + " is not #RRGGBB or #RRGGBBAA");
    }
    if (text == "white") return glm::vec4(1.0f);
    if (text == "black") return glm::vec4(0, 0, 0, 1);
    if (text == "clear") return glm::vec4(0.0f);
    // Style colours may name each other; the depth guard stops a cycle.
    if (g_style && depth < 4) {
        if (const Json* colors = Member(*g_style, "colors"))
            if (const Json* named = Member(*colors, text)) return ParseColor(*named, key, depth + 1);
    }
    throw LayoutError("unknown colour " + Quoted(text) + " in " + Quoted(key));
}

engine::TextAnchor ParseAlignment(const Json& node) {
    static const std::map<std::string, engine::TextAnchor, std::less<>> names = {
        {"UpperLeft", engine::TextAnchor::UpperLeft},     {"UpperCenter", engine::TextAnchor::UpperCenter},
        {"UpperRight", engine::TextAnchor::UpperRight},   {"MiddleLeft", engine::TextAnchor::MiddleLeft},
        {"MiddleCenter", engine::TextAnchor::MiddleCenter}, {"MiddleRight", engine::TextAnchor::MiddleRight},
        {"LowerLeft", engine::TextAnchor::LowerLeft},     {"LowerCenter", engine::TextAnchor::LowerCenter},
        {"LowerRight", engine::TextAnchor::LowerRight},
    };
    std::string name = LayoutBuilder::String(node, "align", "MiddleCenter");
    auto it = names.find(name);
    // The names are case-sensitive, and an unknown one fails the build instead of falling back to
    // the centre.
    if (it == names.end()) throw LayoutError("unknown alignment " + Quoted(name));
    return it->second;
}

void ApplyImage(engine::Image& image, const Json& node) {
    image.SetColor(LayoutBuilder::Color(node, "color", glm::vec4(1.0f)));
    image.SetSprite(LayoutBuilder::String(node, "sprite", ""));
    image.SetRaycastTarget(LayoutBuilder::Bool(node, "raycast", true));
    std::string shape = LayoutBuilder::String(node, "shape", "rect");
    if (shape == "rect") image.SetShape(engine::Image::Shape::Rectangle);
    else if (shape == "rounded") image.SetShape(engine::Image::Shape::RoundedRectangle);
    else if (shape == "circle") image.SetShape(engine::Image::Shape::Ellipse);
    else throw LayoutError("unknown shape " + Quoted(shape));
    // The default depends on the shape: "rounded" without a "radius" gets 24, the other shapes 0.
    image.SetCornerRadius(LayoutBuilder::Float(node, "radius", shape == "rounded" ? 24.0f : 0.0f));
    // The image becomes a filled one just when "fill" is present; without it a "fillAmount" is not
    // even read.
    if (Member(node, "fill")) {
        std::string fill = LayoutBuilder::String(node, "fill", "");
        if (fill == "horizontal") image.SetFillMethod(engine::Image::FillMethod::Horizontal);
        else if (fill == "vertical") image.SetFillMethod(engine::Image::FillMethod::Vertical);
        else if (fill == "radial") image.SetFillMethod(engine::Image::FillMethod::Radial360);
        else throw LayoutError("unknown fill " + Quoted(fill));
        image.SetType(engine::Image::Type::Filled);
        image.SetFillAmount(LayoutBuilder::Float(node, "fillAmount", 1.0f));
    }
}

// The order lets specific keys override general ones. "anchor" sets both corners, then "anchorMin"
// and "anchorMax" replace one or both: "anchor" [0, 1] with "anchorMax" [1, 1] gives min (0, 1)
// and max (1, 1). "stretch" comes after the anchors and before "size", so a given size is applied
// on top of the stretched rect and an absent one keeps what stretching left. The position is set
// last and, unlike the other fields, falls back to zero and not to the current value.
void ApplyRect(engine::RectTransform& rect, const Json& node) {
    if (Member(node, "anchor")) {
        glm::vec2 a = LayoutBuilder::Vec2(node, "anchor", glm::vec2(0.5f));
        rect.SetAnchors(a, a);
    }
    rect.SetAnchors(LayoutBuilder::Vec2(node, "anchorMin", rect.anchorMin()),
                    LayoutBuilder::Vec2(node, "anchorMax", rect.anchorMax()));
    rect.SetPivot(LayoutBuilder::Vec2(node, "pivot", rect.pivot()));
    if (LayoutBuilder::Bool(node, "stretch", false)) rect.StretchToParent();
    rect.SetSizeDelta(LayoutBuilder::Vec2(node, "size", rect.sizeDelta()));
    rect.SetAnchoredPosition(LayoutBuilder::Vec2(node, "pos", glm::vec2(0.0f)));
}

// Creates the widget for `node` and, recursively, its children in document order, which
// AddComponents relies on. `rootOut` is filled as soon as the root exists, before anything else
// can throw, so the caller can destroy a half-built tree. The "components" and "animation" keys
// are not handled here, since they need the whole tree.
engine::GameObject* CreateWidget(const Json& node, engine::GameObject* parent, bool isRoot,
                                 engine::GameObject** rootOut) {
    if (!node.is_object()) throw LayoutError("a widget should be a JSON object");
    const Json* nameValue = Member(node, "name");
    if (!nameValue || !nameValue->is_string() || nameValue->get_ref<const std::string&>().empty())
        throw LayoutError("every widget needs a \"name\"");
    const std::string& name = nameValue->get_ref<const std::string&>();

    engine::GameObject* object = engine::GameObject::Create(name, parent);
    // Hide the root before anything is added, so no component wakes up on a
    // half-built popup.
    if (isRoot) {
        *rootOut = object;
        object->SetActive(false);
    }
    try {
        auto* rect = object->AddComponent<engine::RectTransform>();
        // A root that gives neither "stretch" nor "size" fills its parent. This runs before
        // ApplyRect, whose fallbacks are the rect's current values, so the anchors set here
        // survive unless the layout names others.
        if (isRoot && !Member(node, "stretch") && !Member(node, "size")) rect->StretchToParent();
        ApplyRect(*rect, node);
        float scale = LayoutBuilder::Float(node, "scale", 1.0f);
        // Set before any component is attached, so a GameButton's Awake records the scale from the
        // layout as its original size.
        object->transform().SetLocalScale(glm::vec3(scale, scale, 1.0f));

        if (isRoot) {
            if (const Json* canvasNode = Member(node, "canvas")) {
                auto* canvas = object->AddComponent<engine::Canvas>();
                canvas->SetOverrideSorting(true);
                canvas->SetSortingOrder(static_cast<int>(LayoutBuilder::Float(*canvasNode, "sortingOrder", 0.0f)));
            }
        }

        std::string type = LayoutBuilder::String(node, "type", "empty");
        if (type == "image") {
            ApplyImage(*object->AddComponent<engine::Image>(), node);
        } else if (type == "text") {
            auto* text = object->AddComponent<engine::Text>();
            text->SetColor(LayoutBuilder::Color(node, "color", glm::vec4(1.0f)));
            text->SetText(LayoutBuilder::String(node, "text", ""));
            text->SetFontSize(static_cast<int>(LayoutBuilder::Float(node, "fontSize", 40.0f)));
            text->SetMinFontSize(static_cast<int>(LayoutBuilder::Float(node, "minFontSize", 0.0f)));
            // Any name but "regular" gives the bold face, so an unknown font does not fail the
            // build; CollectUnknownFonts reports it afterwards.
            text->SetFace(LayoutBuilder::String(node, "font", kBoldFace) == kRegularFace ? engine::Text::Face::Regular
                                                                                       : engine::Text::Face::Bold);
            text->SetAlignment(ParseAlignment(node));
            text->SetRaycastTarget(LayoutBuilder::Bool(node, "raycast", true));
        } else if (type == "button" || type == "toggle") {
            auto* image = object->AddComponent<engine::Image>();
            ApplyImage(*image, node);
            engine::Selectable* control = nullptr;
            if (type == "button") {
                control = object->AddComponent<engine::Button>();
            } else {
                auto* toggle = object->AddComponent<engine::Toggle>();
                // Sets the starting state without notifying, as this is not a change made by the
                // player.
                toggle->SetIsOnWithoutNotify(LayoutBuilder::Bool(node, "isOn", true));
                control = toggle;
            }
            control->SetTargetGraphic(image);
            control->SetInteractable(LayoutBuilder::Bool(node, "interactable", true));
        } else if (type != "empty") {
            throw LayoutError("unknown widget type " + Quoted(type) + " on " + Quoted(name));
        }

        if (const Json* children = Member(node, "children")) {
            if (!children->is_array()) Bad("children", "a list of widgets");
            for (const Json& child : *children) CreateWidget(child, object, false, rootOut);
        }
        // A child is switched off after its own subtree is built. On the root "active" is ignored:
        // it stays hidden when Build returns, and showing it is up to the caller.
        if (!isRoot && !LayoutBuilder::Bool(node, "active", true)) object->SetActive(false);
    } catch (const LayoutError& e) {
        // Each level puts its name in front as the error climbs, so the log shows the path to the
        // widget, such as "Popup": "Title": unknown alignment "Top".
        throw LayoutError(Quoted(name) + ": " + e.what());
    }
    return object;
}

// Components are added once the whole tree exists, children in order, so a
// factory can refer to any widget by name.
void AddComponents(const Json& node, engine::GameObject& object, engine::GameObject& root) {
    // The widget's own components are added before those of its children, in the order listed.
    if (const Json* list = Member(node, "components")) {
        if (!list->is_array()) Bad("components", "a list of component names or objects");
        for (const Json& entry : *list) {
            std::string type;
            if (entry.is_string()) type = entry.get<std::string>();
            else if (entry.is_object()) type = LayoutBuilder::String(entry, "type", "");
            auto& factories = Factories();
            auto it = factories.find(type);
            if (it == factories.end())
                throw LayoutError("unknown component " + Quoted(type) + " on " + Quoted(object.name()));
            // A component given as a bare name gets an empty object, so its options take their
            // fallbacks. That object is a temporary, and the document itself goes away after the
            // build, so a factory must copy what it needs from the node and keep no reference to
            // it.
            it->second(object, entry.is_object() ? entry : Json::object(), root);
        }
    }
    if (const Json* children = Member(node, "children")) {
        std::size_t i = 0;
        // Pairs the i-th JSON child with the i-th child object, which holds because CreateWidget
        // made them in the same order. A factory that removed or reordered children would give the
        // later components to the wrong widgets. CreateWidget has already checked that "children"
        // is an array.
        for (const Json& child : *children) AddComponents(child, *object.GetChild(i++), root);
    }
}

// The presence of the key decides: "animation": {} adds a UIAnimation with its default duration
// and curve. It runs after AddComponents, so Setup sees the tree complete, and the lists are read
// only after Setup.
void AddAnimation(const Json& node, engine::GameObject& root) {
    const Json* animationNode = Member(node, "animation");
    if (!animationNode) return;
    auto* animation = root.AddComponent<UIAnimation>();
    animation->duration = LayoutBuilder::Float(*animationNode, "duration", animation->duration);
    animation->curveContainer.curve =
        LayoutBuilder::EaseNamed(*animationNode, "curve", animation->curveContainer.curve);
    animation->Setup();
    // Start transparent, so the first showing fades in like every later one.
    for (engine::Image* image : animation->listImage) image->SetAlpha(0.0f);
    for (engine::Text* text : animation->listText) text->SetAlpha(0.0f);
}

engine::GameObject* FindInLayout(engine::GameObject& object, std::string_view name) {
    if (object.name() == name) return &object;
    for (const auto& child : object.children())
        if (engine::GameObject* found = FindInLayout(*child, name)) return found;
    return nullptr;
}

// A missing style is not an error: it gives an empty object, and layouts that use no style names
// still build. A style that is not valid JSON gives nullopt and fills `error`, which stops the
// build.
std::optional<Json> LoadStyle(std::string& error) {
    std::optional<std::string> text = engine::Resources::LoadText(kStyleResource);
    if (!text) return Json::object();
    std::string why;
    std::optional<Json> style = engine::JsonDocument::Parse(*text, why);
    if (!style) error = "style " + Quoted(kStyleResource) + " is not valid JSON: " + why;
    return style;
}

}  // namespace

std::string LayoutBuilder::ResourceName(std::string_view layoutName) { return "Layouts/" + std::string(layoutName); }

// A missing resource is logged and gives null, just like a layout that fails to build, so callers
// have one failure to check for.
engine::GameObject* LayoutBuilder::Build(std::string_view layoutName, engine::GameObject* parent) {
    std::string origin = ResourceName(layoutName);
    std::optional<std::string> text = engine::Resources::LoadText(origin);
    if (!text) {
        engine::Log::Errorf("Layout \"{}\" is missing: the popup is not shown", origin);
        return nullptr;
    }
    return BuildFromText(*text, origin, parent);
}

namespace {

// Sprite names (images' and switches') the icon table has no picture for.
void CollectUnknownSprites(const Json& widget, std::string& unknown) {
    // Walks the whole document and not just the widgets, so the "spriteOn" and "spriteOff" of a
    // ToggleUI entry under "components" are found too. An empty name means no sprite and is
    // skipped; a name used twice is listed twice.
    if (widget.is_object()) {
        for (const char* key : {"sprite", "spriteOn", "spriteOff"}) {
            auto it = widget.find(key);
            if (it == widget.end() || !it->is_string()) continue;
            const std::string& name = it->get_ref<const std::string&>();
            if (name.empty() || IconTable::Find(name)) continue;
            if (!unknown.empty()) unknown += ", ";
            unknown += Quoted(name);
        }
    }
    if (widget.is_object() || widget.is_array())
        for (const Json& member : widget) CollectUnknownSprites(member, unknown);
}

// Font names of the layout's texts the game has no face for.
void CollectUnknownFonts(const Json& widget, std::string& unknown) {
    if (widget.is_object()) {
        auto it = widget.find("font");
        if (it != widget.end() && it->is_string()) {
            const std::string& name = it->get_ref<const std::string&>();
            if (name != kBoldFace && name != kRegularFace) {
                if (!unknown.empty()) unknown += ", ";
                unknown += Quoted(name);
            }
        }
    }
    if (widget.is_object() || widget.is_array())
        for (const Json& member : widget) CollectUnknownFonts(member, unknown);
}

}  // namespace

// Everything that can fail softly, the layout's JSON and the style, is dealt with before the first
// object is created. From there on a failure is an exception, and the single catch below turns it
// into a log entry and a null result.
engine::GameObject* LayoutBuilder::BuildFromText(std::string_view text, std::string_view origin,
                                                 engine::GameObject* parent) {
    std::string why;
    std::optional<Json> parsed = engine::JsonDocument::Parse(text, why);
    if (!parsed) {
        engine::Log::Errorf("Layout \"{}\" is not valid JSON ({}): the popup is not shown", origin, why);
        return nullptr;
    }
    Json doc = std::move(*parsed);
    std::string styleError;
    std::optional<Json> style = LoadStyle(styleError);
    if (!style) {
        engine::Log::Errorf("Layout \"{}\" cannot be built: {}", origin, styleError);
        return nullptr;
    }

    engine::GameObject* root = nullptr;
    // Points at the local `style`, so both the normal path and the catch reset it before that
    // variable goes out of scope.
    g_style = &*style;
    try {
        CreateWidget(doc, parent, true, &root);
        AddComponents(doc, *root, *root);
        AddAnimation(doc, *root);
        g_style = nullptr;
        std::string unknown;
        // Unknown sprites and fonts are warnings: the tree is already complete and is returned all
        // the same.
        CollectUnknownSprites(doc, unknown);
        if (!unknown.empty())
            engine::Log::Warningf("Layout \"{}\" names sprites with no picture ({}); plain shapes are drawn", origin,
                                  unknown);
        std::string unknownFonts;
        CollectUnknownFonts(doc, unknownFonts);
        if (!unknownFonts.empty())
            engine::Log::Warningf("Layout \"{}\" names fonts the game does not have ({}); the bold face is drawn",
                                  origin, unknownFonts);
        return root;
    } catch (const std::exception& e) {
        g_style = nullptr;
        engine::Log::Errorf("Layout \"{}\" is broken: {}; the popup is not shown", origin, e.what());
        // The root is still null when the document failed before its object was created, for
        // instance for lack of a "name".
        if (root) engine::GameObject::Destroy(root);
        return nullptr;
    }
}

// Registering a name again replaces the earlier factory, the kit's own included. It must happen
// before a layout that uses the name is built, or that build fails with an unknown component.
void LayoutBuilder::RegisterComponent(const std::string& typeName, ComponentFactory factory) {
    Factories()[typeName] = std::move(factory);
}

bool LayoutBuilder::HasComponent(std::string_view typeName) { return Factories().count(typeName) != 0; }

// The typed readers share one rule: an absent key gives the fallback, while a value of the wrong
// kind throws. So a string "12" where a number belongs fails the build and is not quietly
// replaced.
float LayoutBuilder::Float(const Json& node, std::string_view key, float fallback) {
    const Json* v = Member(node, key);
    if (!v) return fallback;
    if (!v->is_number()) Bad(key, "a number");
    return v->get<float>();
}

bool LayoutBuilder::Bool(const Json& node, std::string_view key, bool fallback) {
    const Json* v = Member(node, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Bad(key, "true or false");
    return v->get<bool>();
}

std::string LayoutBuilder::String(const Json& node, std::string_view key, std::string_view fallback) {
    const Json* v = Member(node, key);
    if (!v) return std::string(fallback);
    if (!v->is_string()) Bad(key, "a text");
    return v->get<std::string>();
}

glm::vec2 LayoutBuilder::Vec2(const Json& node, std::string_view key, glm::vec2 fallback) {
    const Json* v = Member(node, key);
    if (!v) return fallback;
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        Bad(key, "a pair of numbers [x, y]");
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

glm::vec4 LayoutBuilder::Color(const Json& node, std::string_view key, glm::vec4 fallback) {
    const Json* v = Member(node, key);
    return v ? ParseColor(*v, key) : fallback;
}

// The back and elastic curves are accepted, but where the ease goes through a CurvePreset its
// output is clamped to 0..1, so the overshoot does not show.
engine::Ease LayoutBuilder::EaseNamed(const Json& node, std::string_view key, engine::Ease fallback) {
    static const std::map<std::string, engine::Ease, std::less<>> names = {
        {"Linear", engine::Ease::Linear},       {"InQuad", engine::Ease::InQuad},
        {"OutQuad", engine::Ease::OutQuad},     {"InOutQuad", engine::Ease::InOutQuad},
        {"InCubic", engine::Ease::InCubic},     {"OutCubic", engine::Ease::OutCubic},
        {"InOutCubic", engine::Ease::InOutCubic}, {"InSine", engine::Ease::InSine},
        {"OutSine", engine::Ease::OutSine},     {"InOutSine", engine::Ease::InOutSine},
        {"InBack", engine::Ease::InBack},       {"OutBack", engine::Ease::OutBack},
        {"InOutBack", engine::Ease::InOutBack}, {"InElastic", engine::Ease::InElastic},
        {"OutElastic", engine::Ease::OutElastic}, {"InOutElastic", engine::Ease::InOutElastic},
        {"OutBounce", engine::Ease::OutBounce},
    };
    const Json* v = Member(node, key);
    if (!v) return fallback;
    if (!v->is_string()) Bad(key, "an ease name");
    auto it = names.find(v->get_ref<const std::string&>());
    if (it == names.end()) throw LayoutError("unknown ease " + Quoted(v->get<std::string>()));
    return it->second;
}

ButtonPreset LayoutBuilder::Preset(const Json& node) {
    ButtonPreset preset;
    auto apply = [&preset](const Json& fields) {
        preset.scaleDown = Float(fields, "scaleDown", preset.scaleDown);
        preset.duration = Float(fields, "duration", preset.duration);
        preset.curve.curve = EaseNamed(fields, "curve", preset.curve.curve);
    };
    if (const Json* name = Member(node, "preset")) {
        if (!name->is_string()) Bad("preset", "a preset name");
        // Without a style, or with one that has no "buttonPresets", a named preset counts as
        // unknown and throws.
        const Json* presets = g_style ? Member(*g_style, "buttonPresets") : nullptr;
        const Json* named = presets ? Member(*presets, name->get_ref<const std::string&>()) : nullptr;
        if (!named) throw LayoutError("unknown button preset " + Quoted(name->get<std::string>()));
        apply(*named);
    }
    apply(node);
    return preset;
}

// The first match in depth-first order, with `root` itself tested first. It throws instead of
// returning null, so a factory can use the result directly and a wrong name fails the build.
engine::GameObject& LayoutBuilder::Named(engine::GameObject& root, std::string_view name) {
    if (engine::GameObject* found = FindInLayout(root, name)) return *found;
    throw LayoutError("no widget named " + Quoted(name));
}

}  // namespace GameDevelopmentKit::Scripts

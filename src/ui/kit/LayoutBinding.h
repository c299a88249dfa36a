#pragma once
// Ties a built layout to the behaviour class that drives it: the class asks
// for its widgets by object name and registers its operations by name, and
// every button whose object carries an operation's name runs it on click.
//
//   void GameCanvas::BindLayout(LayoutBinding& b) {
//       textLevelUI = b.Get<engine::Text>("textLevelUI");
//       b.Operation("OnClickSetting", Action(this, &GameCanvas::OnClickSetting));
//   }
//
// Names are searched depth-first under the root, the root included; the
// first match wins, so names a class asks for must be unique in its layout.
// A missing required widget is a content error: the binding fails and the
// popup is not created. A registered operation with no button is not an
// error (some operations are bound to controls only in some layouts).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Delegate.h"
#include "engine/GameObject.h"

namespace GameDevelopmentKit::Scripts {

class LayoutBinding {
public:
    using Action = engine::Delegate<void()>;

    LayoutBinding(engine::GameObject& root, std::string origin) : root_(root), origin_(std::move(origin)) {}

    engine::GameObject& root() const { return root_; }
    const std::string& origin() const { return origin_; }

    void Operation(std::string_view name, Action action);

    // Required: records an error when absent.
    engine::GameObject* Object(std::string_view name);
    template <typename T>
    T* Get(std::string_view name) {
        engine::GameObject* object = Object(name);
        if (!object) return nullptr;
        T* component = object->GetComponent<T>();
        if (!component) Fail("object \"" + std::string(name) + "\" lacks the expected component");
        return component;
    }
    // Optional: null when absent, no error.
    engine::GameObject* FindObject(std::string_view name) const;
    template <typename T>
    T* Find(std::string_view name) const {
        engine::GameObject* object = FindObject(name);
        return object ? object->GetComponent<T>() : nullptr;
    }

    // Adds the click wiring for every registered operation. Call once, after
    // the behaviour has registered everything.
    void Apply();

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    void Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }

private:
    engine::GameObject& root_;
    std::string origin_;
    std::vector<std::pair<std::string, Action>> operations_;
    std::string error_;
};

}  // namespace GameDevelopmentKit::Scripts

/*
 * Collects operations by name, then wires them to the buttons of a built layout in Apply. Lookups
 * stop at the first object with the name, while Apply visits each one, so several buttons may
 * share an operation.
 */
#include "ui/kit/LayoutBinding.h"

#include <functional>

#include "engine/ui/Button.h"
#include "ui/kit/BoundOperation.h"

namespace GameDevelopmentKit::Scripts {
namespace {

engine::GameObject* FindNamed(engine::GameObject& object, std::string_view name) {
    if (object.name() == name) return &object;
    for (const auto& child : object.children())
        if (engine::GameObject* found = FindNamed(*child, name)) return found;
    return nullptr;
}

void ForEachNamed(engine::GameObject& object, std::string_view name,
                  const std::function<void(engine::GameObject&)>& visit) {
    if (object.name() == name) visit(object);
    for (const auto& child : object.children()) ForEachNamed(*child, name, visit);
}

}  // namespace

void LayoutBinding::Operation(std::string_view name, Action action) {
    operations_.emplace_back(std::string(name), action);
}

engine::GameObject* LayoutBinding::FindObject(std::string_view name) const { return FindNamed(root_, name); }

engine::GameObject* LayoutBinding::Object(std::string_view name) {
    engine::GameObject* object = FindObject(name);
    // Fail keeps the first message, so a later missing widget does not hide the one that came
    // first.
    if (!object) Fail("no object named \"" + std::string(name) + "\"");
    return object;
}

void LayoutBinding::Apply() {
    for (const auto& operation : operations_) {
        // Named, not a structured binding: clang 14 (the fuzz build) cannot capture those.
        const auto& name = operation.first;
        const auto& action = operation.second;
        ForEachNamed(root_, name, [&](engine::GameObject& object) {
            auto* button = object.GetComponent<engine::Button>();
            if (!button) return;
            auto* bound = object.GetComponent<BoundOperation>();
            // An object gets one BoundOperation and one click listener. If two registered
            // operations share a name, the later one replaces the action here instead of adding a
            // second listener, so a click runs the last one registered.
            if (!bound) {
                bound = object.AddComponent<BoundOperation>();
                button->onClick.Add(engine::Delegate<void()>(bound, &BoundOperation::Invoke));
            }
            bound->operation = name;
            bound->action = action;
        });
    }
}

}  // namespace GameDevelopmentKit::Scripts

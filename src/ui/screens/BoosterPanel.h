#pragma once
// A booster button's badge: the stored count, or a plus badge when there is
// none (the button then leads to the purchase popup).

#include "data/ResourceType.h"
#include "data/ScopedResourceListener.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class BoosterPanel : public engine::Component {
public:
    ResourceType type = ResourceType::SortBooster;
    engine::Text* txtCount = nullptr;
    engine::GameObject* plusBooster = nullptr;
    // What is shown with the count (its badge); txtCount's own object when null.
    engine::GameObject* countBadge = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

private:
    ScopedResourceListener countListener_;
};

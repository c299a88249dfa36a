#include "ui/screens/BoosterPanel.h"

#include <string>

#include "data/SystemData.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

void BoosterPanel::OnEnable() {
    Refresh();
    // Kept with the type it was made for, so changing `type` while shown
    // still removes the listener that was registered.
    countListener_ = ScopedResourceListener(type, {this, &BoosterPanel::Refresh});
}

void BoosterPanel::OnDisable() { countListener_.Reset(); }

void BoosterPanel::Refresh() {
    const int count = SystemData::GetTotalResource(type, 0);
    if (txtCount) txtCount->SetText(std::to_string(count));
    engine::GameObject* badge = countBadge ? countBadge : txtCount ? &txtCount->gameObject() : nullptr;
    if (badge) badge->SetActive(count != 0);
    if (plusBooster) plusBooster->SetActive(count == 0);
}

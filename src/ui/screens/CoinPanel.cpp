#include "ui/screens/CoinPanel.h"

#include <string>

#include "data/SystemData.h"
#include "engine/ui/Text.h"

void CoinPanel::OnEnable() {
    Refresh();
    SystemData::RegisterResourceListener(ResourceType::Coin, SystemData::Listener(this, &CoinPanel::Refresh));
}

void CoinPanel::OnDisable() {
    SystemData::RemoveResourceListener(ResourceType::Coin, SystemData::Listener(this, &CoinPanel::Refresh));
}

void CoinPanel::Refresh() {
    if (coinText) coinText->SetText(std::to_string(SystemData::GetTotalResource(ResourceType::Coin, 0)));
}

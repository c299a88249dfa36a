/*
 * Writes the stored coin total into the HUD's text, once on activation and again whenever the coin
 * listener fires, until the panel is disabled.
 */
#include "ui/screens/CoinPanel.h"

#include <string>

#include "data/SystemData.h"
#include "engine/ui/Text.h"

void CoinPanel::OnEnable() {
    Refresh();
    coinListener_ = ScopedResourceListener(ResourceType::Coin, {this, &CoinPanel::Refresh});
}

void CoinPanel::OnDisable() { coinListener_.Reset(); }

void CoinPanel::Refresh() {
    if (coinText) coinText->SetText(std::to_string(SystemData::GetTotalResource(ResourceType::Coin, 0)));
}

/*
 * Keeps the panel that woke last as the shared one; a destroyed panel clears it only while it is
 * still that one.
 */
#include "ui/screens/Panel.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

void Panel::SetPassengerLeft(int count) {
    if (Instance && Instance->passengerLeft) Instance->passengerLeft->SetText(std::to_string(count));
}

void Panel::Awake() {
    Instance = this;
    if (!passengerLeft) passengerLeft = gameObject().GetComponentInChildren<engine::Text>(true);
}

void Panel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

/*
 * Shares one panel through s_Instance: Show builds it or wakes it, Hide only deactivates it, and
 * destruction clears the pointer so that a later Show builds anew.
 */
#include "ui/screens/QVNAdBreakPanel.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "ui/kit/LayoutBuilder.h"

QVNAdBreakPanel::~QVNAdBreakPanel() {
    if (s_Instance == this) s_Instance = nullptr;
}

void QVNAdBreakPanel::Show() {
    if (s_Instance) {
        s_Instance->gameObject().SetActive(true);
        return;
    }
    // A square screen counts as portrait.
    bool landscape = engine::Screen::height() < engine::Screen::width();
    engine::GameObject* root =
        GameDevelopmentKit::Scripts::LayoutBuilder::Build(landscape ? kLandscapeLayout : kPortraitLayout);
    if (!root) return;
    s_Instance = root->AddComponent<QVNAdBreakPanel>();
    root->SetActive(true);
}

void QVNAdBreakPanel::Hide() {
    if (s_Instance) s_Instance->gameObject().SetActive(false);
}

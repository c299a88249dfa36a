#include "ui/kit/BaseBox.h"

#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/ui/Canvas.h"
#include "game/GameAnalytics.h"
#include "ui/kit/GameScreen.h"
#include "ui/kit/UIAnimation.h"

namespace GameDevelopmentKit::Scripts {

void BaseBox::SetLayer() {
    if (canvas_) canvas_->SetSortingOrder(GetIndex());
}

BaseBox* BaseBox::OnCloseWithAction(Action callback) {
    OnClose.Add(callback);
    return this;
}

void BaseBox::Show() {
    gameObject().SetActive(true);
    if (animation_) animation_->Show();
    GameAnalytics::LogPopupAppear(std::string(NameScreenName(GameScreen::nameScreen)), canvasName);
    if (engine::Trace::Enabled()) engine::Trace::Emit("popup", {{"name", boxName()}, {"action", "show"}});
}

void BaseBox::Close(Action callback) {
    OnClose.Add(callback);
    Close();
}

void BaseBox::Close() {
    if (animation_) animation_->Close();
    else Deactivate();
}

void BaseBox::Deactivate() { gameObject().SetActive(false); }

void BaseBox::Awake() {
    canvas_ = GetComponent<engine::Canvas>();
    animation_ = GetComponent<UIAnimation>();
    if (animation_) animation_->OnCloseFinish = Action(this, &BaseBox::Deactivate);
}

void BaseBox::OnEnable() {
    canvas_ = GetComponent<engine::Canvas>();
    if (canvas_ && isSpaceCamera) {
        canvas_->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceCamera);
        canvas_->SetWorldCamera(UICamera());
    }
    SetLayer();
}

void BaseBox::OnDisable() {
    // Tearing the scene down is not a close: the actions would start screens
    // and post game events into a scene that is going away.
    if (gameObject().destroyed()) return;
    if (engine::Trace::Enabled()) engine::Trace::Emit("popup", {{"name", boxName()}, {"action", "close"}});
    OnClose.InvokeOnce();
}

BaseBox::~BaseBox() {
    // Here and not in OnDestroy: a popup that was never shown never woke up,
    // so it hears no OnDestroy, yet its entry must go with it.
    std::erase_if(s_instances, [this](const auto& entry) { return entry.second == this; });
}

engine::GameObject* BaseBox::UICamera() {
    // Not cached while absent: the camera may be made after the first popup.
    if (!uiCamera_) uiCamera_ = engine::GameObject::FindWithTag("CameraUI");
    return uiCamera_;
}

BaseBox* BaseBox::TopmostShown(bool (*accept)(const BaseBox&)) {
    BaseBox* top = nullptr;
    int topOrder = 0;
    for (const auto& [name, box] : s_instances) {
        if (!box || !box->gameObject().activeInHierarchy() || !accept(*box)) continue;
        const int order = box->canvas_ ? box->canvas_->sortingOrder() : 0;
        if (!top || order > topOrder) {
            top = box;
            topOrder = order;
        }
    }
    return top;
}

BaseBox* BaseBox::Existing(std::string_view resourceName) {
    auto it = s_instances.find(resourceName);
    return it == s_instances.end() ? nullptr : it->second;
}

bool BaseBox::Adopt(BaseBox& box, std::string_view resourceName) {
    engine::GameObject& root = box.gameObject();
    root.SetName(std::string(resourceName));
    LayoutBinding binding(root, LayoutBuilder::ResourceName(resourceName));
    box.BindLayout(binding);
    if (!binding.ok()) {
        engine::Log::Errorf("Layout \"{}\" does not fit {}: {}; the popup is not shown", binding.origin(),
                            resourceName, binding.error());
        engine::GameObject::Destroy(&root);
        return false;
    }
    binding.Apply();
    box.OnClose.Reserve(2);  // a caller's after-close action or two, taken now rather than at first show
    if (box.canvasName.empty()) box.canvasName = std::string(resourceName);
    s_instances[std::string(resourceName)] = &box;
    return true;
}

}  // namespace GameDevelopmentKit::Scripts

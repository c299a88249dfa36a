#pragma once
// The base of every screen and popup: a full-screen UI layer made once from
// the layout named after its class, then shown and hidden.
//
// - Shown (Show): activated, drawn above everything activated before it (each
//   activation takes the next sorting order above BASE_INDEX_LAYER; orders
//   are never reused), faded in with input blocked, reported to analytics.
// - Closed (Close): faded out, then deactivated; the after-close actions
//   (OnClose) run once, at the deactivation, so a caller can start the next
//   screen only when this one has gone.
// - Reached through the concrete class's static Instance(), which builds the
//   layout on first use (InstanceOf). The instance is never destroyed by the
//   game, so a popup keeps its state between showings; if its scene goes
//   away, the next Instance() builds a fresh one.
//
// A concrete popup overrides Awake / OnEnable / OnDisable / Show / Close and
// calls the base first; it names its widgets and operations in BindLayout.
//
//   class PopupFailed : public GameDevelopmentKit::Scripts::BaseBox {
//   public:
//       static PopupFailed* Instance() { return InstanceOf<PopupFailed>("PopupFailed"); }
//       void Show() override { BaseBox::Show(); ... }
//   protected:
//       void BindLayout(LayoutBinding& b) override {
//           b.Operation("OnClickReplay", Action(this, &PopupFailed::OnClickReplay));
//       }
//   };
//
// Instance() is null when the layout cannot be built (one error line names
// the file): callers write `if (auto* p = PopupFailed::Instance()) p->Show();`.

#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "ui/kit/LayoutBinding.h"
#include "ui/kit/LayoutBuilder.h"

namespace engine {
class Canvas;
}

namespace GameDevelopmentKit::Scripts {

class UIAnimation;

class BaseBox : public engine::Component {
public:
    using Action = engine::Delegate<void()>;

    static constexpr int BASE_INDEX_LAYER = 200;
    // The last sorting order handed out.
    static inline int MaxIndex = BASE_INDEX_LAYER;

    // Draw with the UI camera (the object tagged "CameraUI").
    bool isSpaceCamera = true;
    // The popup's name in analytics.
    std::string canvasName;
    // Run once, in the order added, when the popup is next deactivated.
    engine::CallbackList<> OnClose;

    ~BaseBox() override;

    static int GetIndex() { return ++MaxIndex; }
    void SetLayer();
    // Queues `callback` and returns the popup, for chaining before Show or Close.
    BaseBox* OnCloseWithAction(Action callback);

    virtual void Show();
    void Close(Action callback);
    // Closing a popup that is not active does nothing; its queued actions
    // wait for its next deactivation.
    virtual void Close();

    engine::Canvas* canvas() const { return canvas_; }
    UIAnimation* animation() const { return animation_; }
    // The name traces and Instance() know the popup by (its resource name).
    const std::string& boxName() const { return gameObject().name(); }

    // The popup built from `resourceName`, if it has been; builds nothing.
    static BaseBox* Find(std::string_view resourceName) { return Existing(resourceName); }
    // Of the boxes now shown that `accept` takes, the one drawn on top.
    static BaseBox* TopmostShown(bool (*accept)(const BaseBox&));

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The popup built from layout `resourceName`, made on first request.
    template <typename T>
    static T* InstanceOf(std::string_view resourceName) {
        static_assert(std::is_base_of_v<BaseBox, T>, "InstanceOf makes popups: T must derive from BaseBox");
        if (BaseBox* existing = Existing(resourceName)) return dynamic_cast<T*>(existing);
        engine::GameObject* root = LayoutBuilder::Build(resourceName);
        if (!root) return nullptr;
        T* box = root->AddComponent<T>();
        return Adopt(*box, resourceName) ? box : nullptr;
    }

protected:
    // Names the layout's widgets and operations; called once, right after
    // the layout is built and before the popup is first activated.
    virtual void BindLayout(LayoutBinding& binding) { (void)binding; }

private:
    static BaseBox* Existing(std::string_view resourceName);
    // Binds the layout and registers the popup; on failure logs, destroys
    // the half-made popup and returns false.
    static bool Adopt(BaseBox& box, std::string_view resourceName);
    void Deactivate();
    engine::GameObject* UICamera();

    engine::Canvas* canvas_ = nullptr;
    UIAnimation* animation_ = nullptr;
    engine::GameObject* uiCamera_ = nullptr;
    static inline std::map<std::string, BaseBox*, std::less<>> s_instances{};
};

}  // namespace GameDevelopmentKit::Scripts

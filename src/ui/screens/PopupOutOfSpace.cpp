/*
 * Drops the notice's panel in and closes the notice on a timer, starting both afresh at each show.
 */
#include "ui/screens/PopupOutOfSpace.h"

#include "engine/Tweens.h"
#include "engine/ui/RectTransform.h"

void PopupOutOfSpace::BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& b) {
    content = b.Get<engine::RectTransform>("content");
    if (content) engine::Tweens::Prepare(content->gameObject());  // dropped in at every show
}

void PopupOutOfSpace::Show() {
    BaseBox::Show();
    if (content) {
        // A drop still running would fight the new start position.
        engine::Tweens::Kill(*content);
        glm::vec2 p = content->anchoredPosition();
        content->SetAnchoredPosition({p.x, p.y + kDropHeight});
        engine::Tweens::AnchorPosY(*content, 0.0f, kDropSeconds).SetEase(engine::Ease::OutElastic);
    }
    // The timer of an earlier show would otherwise close this one too soon.
    StopCoroutine(closeRoutine_);
    closeRoutine_ = StartCoroutine(CloseAfterDelay());
}

engine::Routine PopupOutOfSpace::CloseAfterDelay() {
    co_await engine::WaitForSeconds(kCloseAfterSeconds);
    Close();
}

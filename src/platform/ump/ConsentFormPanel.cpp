/*
 * Builds the panel's widgets once, in Awake, and after that only switches the "Form" child on and
 * off to match ConsentForm::IsShowing. The component sits on the parent object and not on the form
 * it hides, so Update can go on polling while nothing is shown. The button calls
 * ConsentForm::Dismiss and leaves the panel alone; the form disappears on a later Update, once
 * IsShowing has turned false.
 */
#include "platform/ump/ConsentFormPanel.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ump/ConsentForm.h"

namespace platform::ump {
namespace {

engine::Text* AddLabel(engine::GameObject* parent, const char* name, std::string_view text, int size,
                       glm::vec2 position, glm::vec2 box) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor({0.12f, 0.12f, 0.14f, 1.0f});
    // Lets a press on the label through to what lies behind it. The button's text box is 400 by
    // 100 on a 420 by 110 button, so it would otherwise cover nearly all of it.
    label->SetRaycastTarget(false);
    auto* rect = object->GetComponent<engine::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta(box);
    rect->SetAnchoredPosition(position);
    return label;
}

}  // namespace

// Searches only root objects, which is enough because the panel's object is created without a
// parent. The result is null when there is no current scene, so callers must check it.
ConsentFormPanel* ConsentFormPanel::Ensure() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    for (const auto& root : scene->roots())
        if (auto* panel = root->GetComponent<ConsentFormPanel>()) return panel;
    engine::GameObject* object = engine::GameObject::Create(kObjectName);
    object->DontDestroyOnLoad();
    return object->AddComponent<ConsentFormPanel>();
}

void ConsentFormPanel::Awake() {
    auto* canvas = gameObject().AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(kSortingOrder);

    // The form: a screen-wide backdrop that takes every touch meant for the
    // game below, a card, a title, one line of text and the button.
    form_ = engine::GameObject::Create("Form", &gameObject());
    auto* shade = form_->AddComponent<engine::Image>();
    shade->SetColor({0.0f, 0.0f, 0.0f, 0.55f});
    form_->GetComponent<engine::RectTransform>()->StretchToParent();

    engine::GameObject* card = engine::GameObject::Create("Card", form_);
    auto* cardImage = card->AddComponent<engine::Image>();
    cardImage->SetColor({0.97f, 0.97f, 0.98f, 1.0f});
    cardImage->SetCornerRadius(28.0f);
    auto* cardRect = card->GetComponent<engine::RectTransform>();
    cardRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    cardRect->SetSizeDelta({820.0f, 460.0f});

    // Positions are offsets from the card's centre. With centred boxes the title spans 95 to 185,
    // the message -25 to 85 and the button -185 to -75, all within the card's half height of 230.
    AddLabel(card, "Title", ConsentForm::kTitle, 56, {0.0f, 140.0f}, {760.0f, 90.0f});
    AddLabel(card, "Message", "We and our partners use data to show you adverts.", 34, {0.0f, 30.0f},
             {760.0f, 110.0f});

    engine::GameObject* buttonObject = engine::GameObject::Create("Accept", card);
    auto* buttonImage = buttonObject->AddComponent<engine::Image>();
    buttonImage->SetColor({0.16f, 0.45f, 0.95f, 1.0f});
    buttonImage->SetCornerRadius(24.0f);
    auto* buttonRect = buttonObject->GetComponent<engine::RectTransform>();
    buttonRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    buttonRect->SetSizeDelta({420.0f, 110.0f});
    buttonRect->SetAnchoredPosition({0.0f, -130.0f});
    auto* button = buttonObject->AddComponent<engine::Button>();
    button->onClick.Add(engine::Delegate<void()>(&ConsentForm::Dismiss));
    engine::Text* buttonText =
        AddLabel(buttonObject, "Label", ConsentForm::kButtonText, 44, {0.0f, 0.0f}, {400.0f, 100.0f});
    // Replaces the near-black that AddLabel gives every label, for contrast with the blue button.
    buttonText->SetColor({1.0f, 1.0f, 1.0f, 1.0f});

    // Sets the first state here, so a form that is already showing need not wait for the first
    // Update.
    form_->SetActive(ConsentForm::IsShowing());
}

void ConsentFormPanel::Update() {
    bool showing = ConsentForm::IsShowing();
    if (form_->activeSelf() != showing) form_->SetActive(showing);
}

// form_ is null until Awake has run, which counts as not shown.
bool ConsentFormPanel::isShown() const { return form_ && form_->activeSelf(); }

}  // namespace platform::ump

/*
 * Builds the first scene: the kit object, the event system, then the loading screen with its
 * progress bar and app-open advert controller. A layout without a usable bar is dropped and a
 * plain object carries the same Loading component instead. StartKitWithoutScreen runs the kit and
 * services for a start that skips this scene.
 */
#include "scenes/LoadingScene.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "kit/sdk/QuorvaneSDK.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/screens/Loading.h"
#include "ui/screens/ShowAoaController.h"

namespace {

constexpr const char* kAppOpenPlacement = "loading";

// Searches depth first, a parent before its children, so with duplicate names the first one on
// that path wins. Returns null when nothing matches.
engine::GameObject* FindNamed(engine::GameObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (engine::GameObject* found = FindNamed(*root.GetChild(i), name)) return found;
    return nullptr;
}

void CreateKitObject() {
    engine::GameObject::Create(QuorvaneFoundation::QuorvaneSDK::kObjectName)
        ->AddComponent<QuorvaneFoundation::QuorvaneSDK>();
}

void BuildLoading(engine::Scene&) {
    CreateKitObject();
    // The app-open advert offered at the end of loading is pressed here.
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

    using GameDevelopmentKit::Scripts::LayoutBuilder;
    engine::GameObject* root = LayoutBuilder::Build("Loading");
    engine::GameObject* bar = root ? FindNamed(*root, "sliderLoad") : nullptr;
    engine::Image* image = bar ? bar->GetComponent<engine::Image>() : nullptr;
    // After this block root and image are either both set or both null. The code below relies on
    // that when it tests only one of them.
    if (root && (!image || image->type() != engine::Image::Type::Filled)) {
        engine::Log::Error("Layouts/Loading: no filled image \"sliderLoad\"; loading without a bar");
        engine::GameObject::Destroy(root);
        root = nullptr;
        image = nullptr;
    }

    // Inactive while it is put together, so Awake sees its fields.
    engine::GameObject* holder = root ? root : engine::GameObject::Create("Loading");
    holder->SetActive(false);
    auto* loading = holder->AddComponent<Loading>();
    loading->sliderLoad = image;
    loading->debug = root ? FindNamed(*root, "debug") : nullptr;
    if (!root) loading->maxTimeLoad = 0.0f;  // no bar to fill
    auto* aoa = holder->AddComponent<ShowAoaController>();
    aoa->_placement = kAppOpenPlacement;
    loading->showAppOpenController = aoa;
    // Empties the bar before the object is activated, so it does not appear with the fill its
    // layout was saved with.
    if (image) image->SetFillAmount(0.0f);
    holder->SetActive(true);
}

}  // namespace

void LoadingScene::Register() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::Scene::RegisterBuilder(kSceneName, &BuildLoading);
}

// Keeps the order of the scene: the kit object first, then the app-open count, then the services.
void LoadingScene::StartKitWithoutScreen() {
    CreateKitObject();
    Loading::CountAppOpen();
    Loading::StartServicesWithoutScreen();
}

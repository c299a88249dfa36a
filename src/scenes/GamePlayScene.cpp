/*
 * Builds the whole game scene in code. Register hooks the prefabs, the slot factory and
 * BuildGamePlay into the engine once, and the builder then runs when the scene is loaded. It reads
 * the scene values, installs the screen seams, creates the objects and links their components by
 * plain pointers. The GameController object stays inactive until its links are set. The palette
 * index is the colour id shared by the controller's lists and by PaletteSize.
 */
#include "scenes/GamePlayScene.h"

#include <string>

#include <nlohmann/json.hpp>

#include "data/AudioContent.h"
#include "data/AudioManager.h"
#include "data/QualityControls.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/JsonDocument.h"
#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/BusParking.h"
#include "gameplay/Clicker.h"
#include "gameplay/EmojiController.h"
#include "game/EventDispatcher.h"
#include "gameplay/GameCamera.h"
#include "gameplay/GameConstants.h"
#include "gameplay/GameController.h"
#include "scenes/GamePlayActions.h"
#include "gameplay/GamePrefabs.h"
#include "gameplay/VipParking.h"
#include "level/LevelLoader.h"
#include "level/LevelPrefabs.h"
#include "level/PoolManager.h"
#include "ui/kit/PopupText.h"
#include "ui/screens/GameCanvas.h"
#include "ui/screens/GamePlayScreens.h"
#include "ui/screens/Panel.h"
#include "ui/screens/PopupContinue.h"
#include "ui/screens/PopupFailed.h"
#include "ui/screens/PopupOutOfSpace.h"
#include "ui/screens/FirstTimeHelp.h"
#include "ui/screens/PopupRate.h"
#include "ui/screens/PopupWin.h"
#include "ui/screens/ShowAoaController.h"
#include "ui/screens/ShowRewardedController.h"
#include "ui/screens/TouchEffect.h"

using nlohmann::json;

namespace {

// Scene values used when the asset is missing or incomplete.
struct SceneValues {
    glm::vec3 cameraPosition = GameCamera::kPosition;
    glm::vec3 cameraEuler = GameCamera::kEuler;
    // Ten colours, so with the built-in palette the valid colour ids are 0 to 9.
    std::vector<glm::vec4> palette{
        {0.91f, 0.23f, 0.24f, 1}, {0.18f, 0.47f, 0.93f, 1}, {0.22f, 0.74f, 0.33f, 1}, {0.98f, 0.80f, 0.15f, 1},
        {0.62f, 0.33f, 0.85f, 1}, {0.98f, 0.53f, 0.13f, 1}, {0.96f, 0.45f, 0.70f, 1}, {0.18f, 0.78f, 0.82f, 1},
        {0.55f, 0.36f, 0.22f, 1}, {0.96f, 0.96f, 0.96f, 1}};
    int emojisPerKind = 4;
};

// Applies to each of the two kinds, so a scene makes at most 128 emoji objects.
constexpr int kMaxEmojisPerKind = 64;

// A value of the wrong shape, such as [1, 2], quietly gives the fallback. An array of three with a
// non-number in it, such as [1, "a", 3], throws instead, and LoadValues then drops every value
// from the asset.
glm::vec3 Vec3(const json& j, glm::vec3 fallback) {
    if (!j.is_array() || j.size() != 3) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// A missing asset gives the built-in values without a message, while text that is not a JSON
// object gives them with an error. A wrong palette type or emoji count costs only that one value,
// but an exception discards all that was read, including values that were fine.
SceneValues LoadValues() {
    SceneValues v;
    std::optional<std::string> text = engine::Resources::LoadText("Scenes/GamePlay");
    if (!text) return v;
    std::string why;
    std::optional<json> parsed = engine::JsonDocument::Parse(*text, why);
    if (!parsed || !parsed->is_object()) {
        engine::Log::Errorf("Scenes/GamePlay is not a JSON object ({}); using built-in scene values",
                            parsed ? "another kind of value" : why);
        return v;
    }
    // Not const, so operator[] would insert a null for an absent key; each key is therefore tested
    // with contains first.
    json& doc = *parsed;
    try {
        if (doc.contains("cameraPosition")) v.cameraPosition = Vec3(doc["cameraPosition"], v.cameraPosition);
        if (doc.contains("cameraEuler")) v.cameraEuler = Vec3(doc["cameraEuler"], v.cameraEuler);
        if (doc.contains("palette") && !(doc["palette"].is_array() && !doc["palette"].empty())) {
            engine::Log::Errorf("Scenes/GamePlay: palette is {}, not a list of [r, g, b]; using the built-in colours",
                                engine::JsonDocument::Excerpt(doc["palette"]));
        } else if (doc.contains("palette")) {
            // The built-in colours go before the first new one is read. An entry with fewer than
            // three numbers throws from at(), and the handler returns a fresh SceneValues, so a
            // half-filled palette does not get out. Alpha is fixed at 1, whatever a fourth number
            // says.
            v.palette.clear();
            for (const json& c : doc["palette"])
                v.palette.push_back({c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), 1.0f});
        }
        if (doc.contains("emojisPerKind")) {
            // Each one is an object made at scene start: a typo of a few
            // zeros would stop the game from starting at all.
            const int wanted = engine::JsonFile::Value(doc, "emojisPerKind", v.emojisPerKind, "Scenes/GamePlay");
            // A count out of range is replaced by the built-in one and not clamped: 100 gives 4,
            // not 64.
            if (wanted >= 0 && wanted <= kMaxEmojisPerKind) v.emojisPerKind = wanted;
            else engine::Log::Errorf("Scenes/GamePlay: emojisPerKind {} is not 0 to {}; using {}", wanted,
                                     kMaxEmojisPerKind, v.emojisPerKind);
        }
    } catch (const json::exception& e) {
        engine::Log::Errorf("Scenes/GamePlay has a bad value ({}); using built-in scene values", e.what());
        return SceneValues{};
    }
    return v;
}

}  // namespace

// Loads and parses the asset again on each call, so keep the result where it is needed often. It
// applies the same fallbacks as the scene builder, which keeps the count in step with the colours
// the scene uses for the same asset.
std::size_t GamePlayScene::PaletteSize() { return LoadValues().palette.size(); }

namespace {

// Both kinds of slot are filled through the base pointer, so a field added to SlotParts needs
// copying only once. LevelPrefabs calls this as its slot factory, set in Register.
BusParking* MakeSlot(engine::GameObject& slot, const LevelPrefabs::SlotParts& parts, bool vip) {
    BusParking* parking = vip ? slot.AddComponent<VipParking>() : slot.AddComponent<BusParking>();
    parking->isUnlock = parts.isUnlock;
    parking->groupAds = parts.groupAds;
    parking->groupNormal = parts.groupNormal;
    parking->entryPoint = parts.entryPoint;
    parking->stopPoint = parts.stopPoint;
    parking->floorPoint = parts.floorPoint;
    return parking;
}

engine::ParticleSystem* MakeEffect(const std::string& name, const std::string& kind, float duration, bool loop,
                                   engine::GameObject* parent) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->kind = kind;
    ps->duration = duration;
    ps->loop = loop;
    return ps;
}

void BuildGamePlay(engine::Scene&) {
    // Read once here and used for the camera, the emoji count and the colours, so that they all
    // come from the same reading of the asset.
    SceneValues values = LoadValues();
    GameLayer::RegisterLayers();
    GamePlayActions::Install();
    GamePlayScreens::Install();
    GameDevelopmentKit::Scripts::EventDispatcher::Instance();

    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition(values.cameraPosition);
    cameraObject->transform().SetRotation(engine::rot::Euler(values.cameraEuler));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->farClipPlane = 400.0f;
    cameraObject->AddComponent<GameCamera>()->mainCamera = camera;

    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

    engine::GameObject* ground = engine::GameObject::Create("Lot");
    auto* lot = ground->AddComponent<engine::MeshRenderer>();
    lot->mesh = "lot";
    lot->size = {18.0f, 0.0f, 20.6f};
    lot->offset = {0.0f, 0.0f, -3.2f};
    lot->color = {0.24f, 0.25f, 0.28f, 1.0f};
    engine::GameObject* queue = engine::GameObject::Create("QueuePath");
    auto* path = queue->AddComponent<engine::MeshRenderer>();
    path->mesh = "queue-path";
    path->color = {0.86f, 0.8f, 0.66f, 1.0f};

    engine::GameObject* audio = engine::GameObject::Create("AudioManager");
    AudioContent::Apply(*audio->AddComponent<AudioManager>());
    audio->AddComponent<QualityControls>();

    engine::GameObject* poolObject = engine::GameObject::Create("PoolManager");
    auto* pool = poolObject->AddComponent<PoolManager>();
    pool->dicKeys = {{PoolType::Bus4, "Bus4"},       {PoolType::Bus6, "Bus6"},
                     {PoolType::Bus10, "Bus10"},     {PoolType::Passenger, "Passenger"},
                     {PoolType::Garage, "Garage"},   {PoolType::FxTouch, "FxTouch"},
                     {PoolType::ConveyorBelt, "ConveyorBelt"}, {PoolType::FxHit, "FxHit"}};

    engine::GameObject* loaderObject = engine::GameObject::Create("LevelLoader");
    auto* loader = loaderObject->AddComponent<LevelLoader>();
    loader->path = "Levels/Level";

    engine::GameObject* emojiObject = engine::GameObject::Create("EmojiController");
    auto* emojis = emojiObject->AddComponent<EmojiController>();
    // With the built-in count of 4 this makes eight effects, named emoji-sad0, emoji-happy0,
    // emoji-sad1 and so on. They are made ahead of play and left inactive, so showing one needs no
    // new object.
    for (int i = 0; i < values.emojisPerKind; ++i) {
        for (EmojiType type : {EmojiType::sad, EmojiType::happy}) {
            std::string kind = type == EmojiType::sad ? "emoji-sad" : "emoji-happy";
            engine::ParticleSystem* ps = MakeEffect(kind + std::to_string(i), kind, 2.0f, false, emojiObject);
            ps->gameObject().SetActive(false);
            emojis->emojis.push_back(Emoji{type, &ps->gameObject()});
        }
    }

    engine::GameObject* controllerObject = engine::GameObject::Create("GameController");
    // Inactive while its components are added and linked, so that their Awake runs at the
    // SetActive(true) below and finds the fields filled. New links to the controller, clicker or
    // touch effect belong before that call.
    controllerObject->SetActive(false);
    auto* controller = controllerObject->AddComponent<GameController>();
    controller->levelLoader = loader;
    for (std::size_t i = 0; i < values.palette.size(); ++i) {
        // ListID, ListColor and ListColorPassenger grow together, one entry per palette colour, so
        // position i means the same colour in all three. The vehicle and its passengers also share
        // the symbol number i.
        controller->ListID.push_back(static_cast<int>(i));
        const int symbol = static_cast<int>(i);
        controller->ListColor.push_back({"Car" + std::to_string(i), values.palette[i], symbol});
        // Passengers are drawn 12 percent nearer to white than their vehicle. The built-in red
        // 0.91, 0.23, 0.24 becomes about 0.92, 0.32, 0.33.
        glm::vec4 person = glm::mix(values.palette[i], glm::vec4(1.0f), 0.12f);
        // Keeps the alpha at exactly 1 whatever the blend made of it.
        person.a = 1.0f;
        controller->ListColorPassenger.push_back({"Passenger" + std::to_string(i), person, symbol});
    }
    controller->fxSort = MakeEffect("FxSort", "sort", 1.2f, true, controllerObject);
    controller->fxShuffle = MakeEffect("FxShuffle", "shuffle", 2.0f, true, controllerObject);
    controller->aoaPauseGame = controllerObject->AddComponent<ShowAoaController>();
    auto* clicker = controllerObject->AddComponent<Clicker>();
    auto* reward = controllerObject->AddComponent<ShowRewardedController>();
    // The link runs both ways: the clicker holds the controller of the rewarded advert, and the
    // advert's closing calls back into the clicker. Both components must therefore exist before
    // either side is set.
    reward->OnRewardedAdsClosed().Add({clicker, &Clicker::OnRewardUnlockParkingClose});
    clicker->rewardParking = reward;
    controllerObject->AddComponent<TouchEffect>()->mainCamera = camera;
    // From here on the controller and the components beside it are live. The level loader and the
    // emojis were created earlier, so they are already there when it wakes.
    controllerObject->SetActive(true);

    // The passengers-left counter stands beside the head of the queue, on a
    // canvas below every popup.
    engine::GameObject* panelObject = engine::GameObject::Create("Panel");
    panelObject->AddComponent<engine::Canvas>()->SetSortingOrder(0);
    engine::GameObject* label = engine::GameObject::Create("PassengerLeft", panelObject);
    auto* text = label->AddComponent<engine::Text>();
    text->SetFontSize(54);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    text->SetRaycastTarget(false);
    auto* rect = label->GetComponent<engine::RectTransform>();
    // Anchored to the top left corner of the canvas; the offset then moves it 150 to the right and
    // 300 down.
    rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect->SetSizeDelta({220.0f, 90.0f});
    rect->SetAnchoredPosition({150.0f, -300.0f});
    panelObject->AddComponent<Panel>()->passengerLeft = text;

    // First-time help over the lot, under every popup.
    engine::GameObject* helpObject = engine::GameObject::Create("FirstTimeHelp");
    helpObject->AddComponent<engine::Canvas>()->SetSortingOrder(1);
    helpObject->AddComponent<FirstTimeHelp>();

    // The popups a play opens by itself are built with the scene, so the
    // first toast, loss or win does not stall its frame building a layout.
    SDK::Scripts::GameUI::Popup::PopupText::Setup();
    PopupOutOfSpace::Instance();
    PopupContinue::Instance();
    PopupFailed::Instance();
    PopupWin::Instance();
    PopupRate::Instance();
}

}  // namespace

// The flag makes a second call return at once, so the prefabs, the factory and the builder are
// registered a single time.
void GamePlayScene::Register() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    GamePrefabs::Register();
    LevelPrefabs::RegisterAll();
    LevelPrefabs::SetSlotFactory(LevelPrefabs::SlotFactory(&MakeSlot));
    engine::Scene::RegisterBuilder(GameConstants::SCENE_NAME_GAME_PLAY, &BuildGamePlay);
}

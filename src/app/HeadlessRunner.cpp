#include "app/HeadlessRunner.h"

#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "app/GameHost.h"
#include "app/TraceFile.h"
#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "level/LevelManager.h"
#include "platform/standin/Sandbox.h"

namespace {

using Json = engine::Trace::Json;

// A trace line an `until` can wait for, reduced to what it is matched on.
struct Sighting {
    PlayStep::Awaited kind;
    std::string value;
};

std::string TextOf(const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

std::optional<Sighting> SightingOf(const Json& line) {
    const std::string type = line.value("type", "");
    if (type == "popup" && line.value("action", "") == "show" && line.contains("name"))
        return Sighting{PlayStep::Awaited::Popup, TextOf(line["name"])};
    if (type == "event" && line.contains("id")) return Sighting{PlayStep::Awaited::Event, TextOf(line["id"])};
    if (type == "toast" && line.contains("text")) return Sighting{PlayStep::Awaited::Toast, TextOf(line["text"])};
    if (type == "analytics" && line.contains("name"))
        return Sighting{PlayStep::Awaited::Analytics, TextOf(line["name"])};
    if (type == "ad" && line.contains("format") && line.contains("action"))
        return Sighting{PlayStep::Awaited::Ad, TextOf(line["format"]) + ":" + TextOf(line["action"])};
    return std::nullopt;
}

// The object is named like the last name, and the earlier names are its
// ancestors in that order, not necessarily its direct parents: "PopupWin/NextGame"
// reaches PopupWin/panel/NextGame, so scripts do not depend on a layout's
// inner containers.
bool PathEndsWith(const engine::GameObject& object, const std::vector<std::string>& names) {
    if (names.empty() || object.name() != names.back()) return false;
    const engine::GameObject* o = object.parent();
    for (std::size_t i = names.size() - 1; i-- > 0;) {
        while (o && o->name() != names[i]) o = o->parent();
        if (!o) return false;
        o = o->parent();
    }
    return true;
}

bool IsWithin(const engine::GameObject* object, const engine::GameObject* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}

bool OnScreen(glm::vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(engine::Screen::width()) &&
           p.y <= static_cast<float>(engine::Screen::height());
}

class ScriptPlayer {
public:
    explicit ScriptPlayer(GameHost& host) : host_(host) {
        // Lines are noted from the first frame on, so an `until` also sees
        // what happened during the steps before it (a popup shown by the
        // release frame of the click that opened it).
        sink_ = engine::Trace::Connect([this](const Json& line) {
            if (auto s = SightingOf(line)) seen_.push_back(std::move(*s));
        });
    }
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Empty on success, otherwise why the step failed.
    std::string Perform(const PlayStep& step) {
        switch (step.kind) {
            case PlayStep::Kind::Wait: RunFrames(FramesFor(step.seconds)); return {};
            case PlayStep::Kind::TapScreen: return TapScreen(step.point);
            case PlayStep::Kind::TapWorld: return TapWorld(step.point);
            case PlayStep::Kind::Click: return Click(step);
            case PlayStep::Kind::Until: return Until(step);
            case PlayStep::Kind::Network:
                engine::Device::Mutable().internetReachability =
                    step.online ? engine::NetworkReachability::ViaLocalAreaNetwork
                                : engine::NetworkReachability::NotReachable;
                return {};
            case PlayStep::Kind::AppPause: host_.PauseApplication(step.seconds); return {};
            case PlayStep::Kind::Snapshot: {
                Json fields = {{"label", step.text}};
                GameHost::FillSnapshot(fields);
                engine::Trace::Emit("snapshot", std::move(fields));
                return {};
            }
        }
        return "unknown step";
    }

private:
    long FramesFor(double seconds) const { return std::lround(seconds / host_.scene().fixedStep()); }

    void RunFrames(long frames) {
        for (long i = 0; i < frames; ++i) host_.Frame();
    }

    // Down in one frame, up in the next, as the shortest real tap.
    void Tap(glm::vec2 screen) {
        engine::Input::PointerMoved(screen);
        engine::Input::PointerPressed(screen);
        host_.Frame();
        engine::Input::PointerReleased(screen);
        host_.Frame();
    }

    std::string TapScreen(glm::vec2 topLeftPixels) {
        // Scripts are written in phone terms, origin at the top-left; the
        // engine's pointer has its origin at the bottom-left.
        glm::vec2 screen{topLeftPixels.x, static_cast<float>(engine::Screen::height()) - topLeftPixels.y};
        if (!OnScreen(screen))
            return fmt::format("the point is off the {} x {} screen", engine::Screen::width(), engine::Screen::height());
        Tap(screen);
        return {};
    }

    std::string TapWorld(glm::vec2 ground) {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return "there is no main camera to project the ground point with";
        glm::vec3 screen = camera->WorldToScreenPoint({ground.x, 0.0f, ground.y});
        if (screen.z <= 0.0f) return "the ground point is behind the camera";
        glm::vec2 pixel{screen.x, screen.y};
        if (!OnScreen(pixel)) return fmt::format("the ground point projects off the screen, to ({}, {})", pixel.x, pixel.y);
        Tap(pixel);
        return {};
    }

    std::string Click(const PlayStep& step) {
        engine::Button* button = nullptr;
        host_.scene().ForEachObject([&](engine::GameObject& object) {
            if (button || !object.activeInHierarchy() || !PathEndsWith(object, step.path)) return;
            std::vector<engine::Button*> buttons;
            object.GetComponents(buttons);
            for (engine::Button* b : buttons)
                if (!button && b->IsInteractable()) button = b;
        });
        if (!button) return "no active, interactable button has that path";

        engine::GameObject& object = button->gameObject();
        auto* rect = object.GetComponent<engine::RectTransform>();
        if (!rect) return fmt::format("button {} has no RectTransform to find its centre", object.Path());
        glm::vec2 centre = engine::CanvasMapping::Current().ToScreenRect(rect->canvasRect()).center();

        // Checked before tapping so the failure names the cause; a tap that
        // silently went nowhere would only show up as a later time-out.
        engine::EventSystem* events = engine::EventSystem::current();
        if (!events || !events->isActiveAndEnabled())
            return fmt::format("no enabled event system to deliver the tap on {}", object.Path());
        engine::GameObject* hit = events->RaycastTopmost(centre);
        if (!hit) return fmt::format("nothing takes a tap at the centre of {}", object.Path());
        if (!IsWithin(hit, &object)) return fmt::format("button {} is covered by {}", object.Path(), hit->Path());
        Tap(centre);
        return {};
    }

    bool TakeSighting(const PlayStep& step) {
        for (std::size_t i = 0; i < seen_.size(); ++i) {
            if (seen_[i].kind == step.awaited && seen_[i].value == step.text) {
                // Later sightings stay for the next `until`.
                seen_.erase(seen_.begin(), seen_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                return true;
            }
        }
        return false;
    }

    std::string Until(const PlayStep& step) {
        // Counted in frames of the fixed clock, so a game that stops its
        // time scale still reaches the time-out.
        long frames = FramesFor(step.seconds);
        for (long i = 0; !TakeSighting(step); ++i) {
            if (i >= frames) return fmt::format("timed out after {} s", step.seconds);
            host_.Frame();
        }
        return {};
    }

    GameHost& host_;
    std::vector<Sighting> seen_;
    // Last, so it goes first: the sink writes into seen_.
    engine::ScopedConnection sink_;
};

}  // namespace

bool HeadlessRunner::Play(GameHost& host, const PlayScript& script, std::uint32_t seed, std::string& error) {
    host.Open();
    for (const auto& [key, value] : script.prefs) {
        if (const int* i = std::get_if<int>(&value)) engine::Prefs::SetInt(key, *i);
        else if (const float* f = std::get_if<float>(&value)) engine::Prefs::SetFloat(key, *f);
        else engine::Prefs::SetString(key, std::get<std::string>(value));
    }
    if (script.epochUnixMs) host.SetKitEpoch(*script.epochUnixMs);
    // A sandbox named on the command line wins over the script's own, as
    // its seed does.
    if (script.sandbox && host.sandboxFile().empty())
        host.UseSandbox(platform::standin::Sandbox::FromJson(*script.sandbox, "the script's sandbox"));
    if (script.start == PlayScript::Start::Loading) {
        if (!engine::Scene::HasBuilder(kLoadingSceneName)) {
            error = fmt::format("start \"loading\": this build has no \"{}\" scene yet; use \"game\"",
                                kLoadingSceneName);
            return false;
        }
        host.SetStartScene(kLoadingSceneName);
    }
    ScriptPlayer player(host);
    const int levelFailuresBefore = LevelManager::LoadFailures();
    // The level's own error line says what is wrong with its file; the run
    // stops with it rather than play on an empty lot.
    auto levelFailed = [&] {
        if (LevelManager::LoadFailures() == levelFailuresBefore) return false;
        error.clear();
        return true;
    };
    host.Start(seed);
    if (levelFailed()) return false;
    for (const PlayStep& step : script.steps) {
        std::string why = player.Perform(step);
        if (levelFailed()) return false;
        if (!why.empty()) {
            error = fmt::format("step {} ({}): {}", step.number, step.Describe(), why);
            return false;
        }
    }
    return true;
}

int HeadlessRunner::Run(const Options& options) {
    // The trace opens first and the host next, so that even a script that
    // cannot be read leaves its error line in the trace.
    TraceFile trace;
    if (!options.trace.empty() && !trace.Open(options.trace)) return 1;

    InstallGameSubsystems();
    GameHostOptions hostOptions;
    hostOptions.dataDir = options.dataDir;
    hostOptions.assetOverlays = options.assetOverlays;
    hostOptions.sandboxFile = options.sandbox;
    GameHost host(std::move(hostOptions));
    host.Open();

    std::string error;
    std::optional<PlayScript> script = PlayScript::Load(options.script, error);
    if (!script) {
        engine::Log::Error(error);
        return 1;
    }
    std::uint32_t seed = options.seed.value_or(script->seed.value_or(kDefaultSeed));
    try {
        if (!Play(host, *script, seed, error)) {
            if (!error.empty()) engine::Log::Errorf("{}: {}", options.script.string(), error);
            return 1;
        }
    } catch (const std::exception& e) {
        engine::Log::Errorf("{}: the game stopped on an exception: {}", options.script.string(), e.what());
        return 1;
    }
    engine::Log::Infof("{}: played {} steps in {} frames", options.script.string(), script->steps.size(),
                       engine::Time::frameCount());
    return 0;
}

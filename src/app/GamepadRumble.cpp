#include "app/GamepadRumble.h"

#include <SDL.h>

#include "engine/Log.h"

namespace {

struct Rumble {
    Uint16 low;   // the heavy motor: weight
    Uint16 high;  // the light motor: crispness
    Uint32 milliseconds;
};

// Phones play these as taps of different weight; two motors approximate
// that by mixing heavy and light and keeping every one short.
Rumble RumbleFor(engine::HapticPreset preset) {
    switch (preset) {
        case engine::HapticPreset::Selection: return {0x0000, 0x3000, 20};
        case engine::HapticPreset::Success: return {0x3000, 0x8000, 120};
        case engine::HapticPreset::LightImpact: return {0x1800, 0x4000, 30};
        case engine::HapticPreset::MediumImpact: return {0x6000, 0x6000, 50};
        case engine::HapticPreset::SoftImpact: return {0x5000, 0x1000, 40};
    }
    return {0, 0, 0};
}

}  // namespace

bool GamepadRumble::Open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine::Log::Warningf("Haptics: no controller support ({}); haptics are only traced", SDL_GetError());
        return false;
    }
    open_ = true;
    TakeFirstController();
    return true;
}

void GamepadRumble::Close() {
    if (!open_) return;
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    open_ = false;
}

void GamepadRumble::HandleEvent(const SDL_Event& event) {
    if (!open_) return;
    if (event.type == SDL_CONTROLLERDEVICEADDED && !controller_) {
        TakeFirstController();
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && controller_ &&
               SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == event.cdevice.which) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        TakeFirstController();
    }
}

void GamepadRumble::Play(engine::HapticPreset preset) {
    if (!controller_) return;
    Rumble r = RumbleFor(preset);
    // A controller without motors refuses; that is not worth a log line per tap.
    SDL_GameControllerRumble(controller_, r.low, r.high, r.milliseconds);
}

void GamepadRumble::TakeFirstController() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if ((controller_ = SDL_GameControllerOpen(i))) {
            engine::Log::Infof("Haptics: rumble on {}", SDL_GameControllerName(controller_));
            return;
        }
    }
}

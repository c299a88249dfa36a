#pragma once
// Haptic presets as a game controller's rumble. With no controller plugged
// in a preset does nothing here; Haptics::Play has already traced it.
//
//   GamepadRumble rumble;  rumble.Open();  engine::Haptics::Install(&rumble);
//   ... for each SDL event: rumble.HandleEvent(event);

#include "engine/Haptics.h"

union SDL_Event;
struct _SDL_GameController;

class GamepadRumble final : public engine::HapticsBackend {
public:
    GamepadRumble() = default;
    GamepadRumble(const GamepadRumble&) = delete;
    GamepadRumble& operator=(const GamepadRumble&) = delete;
    ~GamepadRumble() override { Close(); }

    // Starts SDL's controller support and takes the first controller there
    // is. False, after one warning line, when SDL cannot start it.
    bool Open();
    void Close();
    // Picks up a controller plugged in later and lets go of one unplugged.
    void HandleEvent(const SDL_Event& event);
    bool hasController() const { return controller_ != nullptr; }

    void Play(engine::HapticPreset preset) override;

private:
    void TakeFirstController();

    bool open_ = false;
    _SDL_GameController* controller_ = nullptr;
};

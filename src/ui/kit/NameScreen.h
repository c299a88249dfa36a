#pragma once
// The screens analytics can report the player to be on.

#include <cstdint>
#include <string_view>

enum class NameScreen : std::int32_t {
    Loading = 0,
    Game = 1,
};

// "Loading" or "Game": the text analytics sends.
constexpr std::string_view NameScreenName(NameScreen screen) {
    return screen == NameScreen::Game ? "Game" : "Loading";
}

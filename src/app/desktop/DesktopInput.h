#pragma once
// SDL's mouse and touch events as the engine's one pointer. Window
// coordinates are turned into game screen points (origin bottom-left, the
// letterbox bars taken off). A press that starts in a bar is dropped; once
// pressed, moves and the release are always passed on, so a drag that
// leaves the picture still ends. Only the first finger down drives the
// pointer; SDL's mouse events synthesised from touches are ignored, so a
// touch is never counted twice.

#include <SDL.h>
#include <glm/glm.hpp>

#include "app/desktop/Letterbox.h"

class DesktopInput {
public:
    // `outputPerWindow`: renderer output pixels per window coordinate (more
    // than 1 on a high-density display).
    void Handle(const SDL_Event& event, const Letterbox& box, glm::vec2 outputPerWindow, glm::vec2 windowSize);
    bool pressed() const { return pressed_; }

private:
    void Down(glm::vec2 output, const Letterbox& box);
    void Move(glm::vec2 output, const Letterbox& box);
    void Up(glm::vec2 output, const Letterbox& box);

    bool pressed_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
};

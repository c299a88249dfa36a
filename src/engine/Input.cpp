/*
 * Presses and releases wait in pending fields until BeginFrame copies them into the frame's fields
 * and clears them; a second press before that overwrites the first one's position.
 */
#include "engine/Input.h"

namespace engine {

void Input::PointerMoved(glm::vec2 screen) { s.position = screen; }

void Input::PointerPressed(glm::vec2 screen) {
    s.position = screen;
    s.pendingDown = true;
    s.pendingDownPos = screen;
    s.heldAtEnd = true;
}

void Input::PointerReleased(glm::vec2 screen) {
    s.position = screen;
    s.pendingUp = true;
    s.pendingUpPos = screen;
    s.heldAtEnd = false;
}

void Input::BeginFrame() {
    s.downThisFrame = s.pendingDown;
    s.upThisFrame = s.pendingUp;
    if (s.pendingDown) s.downPosition = s.pendingDownPos;
    if (s.pendingUp) s.upPosition = s.pendingUpPos;
    // A press and release between two frames still reads as held for one frame, through
    // pendingDown.
    s.held = s.heldAtEnd || s.pendingDown;
    s.pendingDown = s.pendingUp = false;
}

void Input::Reset() { s = InputState{}; }

}  // namespace engine

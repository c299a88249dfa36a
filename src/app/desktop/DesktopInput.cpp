/*
 * Turns SDL mouse and finger events into presses, moves and releases on engine::Input. Handle
 * scales each position to renderer output pixels and hands it to Down, Move or Up, which convert
 * it through the letterbox. Mouse and finger share pressed_, so a press arriving while one is held
 * is ignored.
 */
#include "app/desktop/DesktopInput.h"

#include "engine/Input.h"

void DesktopInput::Down(glm::vec2 output, const Letterbox& box) {
    if (pressed_ || !box.Contains(output)) return;
    pressed_ = true;
    engine::Input::PointerPressed(box.ToScreen(output));
}

// Not gated by pressed_, so a mouse hovering with no button held still reports its position.
void DesktopInput::Move(glm::vec2 output, const Letterbox& box) { engine::Input::PointerMoved(box.ToScreen(output)); }

void DesktopInput::Up(glm::vec2 output, const Letterbox& box) {
    // A press refused by Down, say in a bar, leaves pressed_ false, so its release is dropped here
    // too.
    if (!pressed_) return;
    pressed_ = false;
    engine::Input::PointerReleased(box.ToScreen(output));
}

void DesktopInput::Handle(const SDL_Event& event, const Letterbox& box, glm::vec2 outputPerWindow,
                          glm::vec2 windowSize) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            // At outputPerWindow 2, a click at (100, 50) becomes (200, 100).
            glm::vec2 p = glm::vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) * outputPerWindow;
            if (event.type == SDL_MOUSEBUTTONDOWN) Down(p, box);
            else Up(p, box);
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            Move(glm::vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)) * outputPerWindow, box);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            glm::vec2 p = glm::vec2(event.tfinger.x, event.tfinger.y) * windowSize * outputPerWindow;
            if (event.type == SDL_FINGERDOWN) {
                if (fingerDown_) return;
                // Set even if Down then refuses the press: a finger resting in a bar keeps later
                // fingers out until it lifts.
                fingerDown_ = true;
                finger_ = event.tfinger.fingerId;
                Down(p, box);
                return;
            }
            if (!fingerDown_ || event.tfinger.fingerId != finger_) return;
            if (event.type == SDL_FINGERMOTION) {
                Move(p, box);
            } else {
                fingerDown_ = false;
                Up(p, box);
            }
            return;
        }
        default: return;
    }
}

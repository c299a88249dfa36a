#pragma once
// The pointer: the front end (or a test, or the headless runner) reports
// pointer events as they happen; at the start of each frame the engine latches
// them into this frame's state, so "went down in this frame" is exact even
// when a press and a release fall between two frames.
//
// Screen coordinates are pixels with the origin at the bottom-left corner,
// x to the right and y up.

#include <glm/glm.hpp>

namespace engine {

struct InputState {
    glm::vec2 position{0.0f};
    glm::vec2 downPosition{0.0f}, upPosition{0.0f};
    bool held = false, downThisFrame = false, upThisFrame = false;
    // Events since the last BeginFrame.
    bool pendingDown = false, pendingUp = false;
    glm::vec2 pendingDownPos{0.0f}, pendingUpPos{0.0f};
    bool heldAtEnd = false;
};

class Input {
public:
    // Event side (front end, tests).
    static void PointerMoved(glm::vec2 screen);
    static void PointerPressed(glm::vec2 screen);
    static void PointerReleased(glm::vec2 screen);

    // Frame side: called by the frame loop before anything reads the state.
    static void BeginFrame();
    static void Reset();

    // State of the primary pointer (touch or left button) in this frame.
    static glm::vec2 pointerPosition() { return s.position; }
    static bool GetPointerDown() { return s.downThisFrame; }  // went down in this frame
    static bool GetPointer() { return s.held; }               // is down
    static bool GetPointerUp() { return s.upThisFrame; }      // went up in this frame
    // Where the pointer went down in this frame (valid when GetPointerDown()).
    static glm::vec2 pointerDownPosition() { return s.downPosition; }
    static glm::vec2 pointerUpPosition() { return s.upPosition; }

private:
    static inline InputState s{};
};

// The size of the screen (or window) the game is drawn on.
class Screen {
public:
    static int width() { return s_width; }
    static int height() { return s_height; }
    static float dpi() { return s_dpi; }
    static void Set(int width, int height, float dpi = kDefaultDpi) {
        s_width = width;
        s_height = height;
        s_dpi = dpi;
    }
    // The size a process starts with, until a host sets its window's.
    static void Reset() { Set(kDefaultWidth, kDefaultHeight, kDefaultDpi); }

    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
    static constexpr float kDefaultDpi = 160.0f;

private:
    static inline int s_width = kDefaultWidth;
    static inline int s_height = kDefaultHeight;
    static inline float s_dpi = kDefaultDpi;
};

}  // namespace engine

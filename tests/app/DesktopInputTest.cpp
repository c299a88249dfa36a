/*
 * Feeds hand-made SDL mouse and touch events to DesktopInput and checks which pointer presses and
 * releases the engine reports, and where. Events go from window points to output pixels to
 * game-screen units, whose origin is at the bottom left. Handled events become visible through
 * engine::Input after BeginFrame, so each test sends first, starts a frame and then asks. The
 * engine's input state is shared by the process and is reset around each test.
 */
#include <gtest/gtest.h>

#include "app/desktop/DesktopInput.h"
#include "engine/Input.h"

namespace desktop_input_test {
namespace {

// By default this is a left click from mouse 0. The event is zeroed first, so fields not set here
// have a known value.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in window points as for
// the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A 600 x 480 window drawn at twice its size (a dense display): the picture
// is 540 x 960 output pixels with bars of 330 on each side.
class DesktopInputMapping : public ::testing::Test {
protected:
    void SetUp() override { engine::Input::Reset(); }
    void TearDown() override { engine::Input::Reset(); }
    // Passes the same geometry each time: 2 output pixels per window point, and the window size
    // that finger fractions are multiplied by.
    void Send(const SDL_Event& e) { input_.Handle(e, box_, {2, 2}, {600, 480}); }

    DesktopInput input_;
    Letterbox box_ = Letterbox::Fit(1200, 960, 1080, 1920);
};

TEST_F(DesktopInputMapping, ClickBecomesAPointerPressAndReleaseOnTheGameScreen) {
    // Window point (300, 240) is output pixel (600, 480). Taking off the 330 pixel bar and
    // dividing by the scale of 0.5 gives x = 540; y = (960 - 480) / 0.5 = 960.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 300, 240));
    engine::Input::BeginFrame();
    ASSERT_TRUE(engine::Input::GetPointerDown());
    EXPECT_NEAR(engine::Input::pointerDownPosition().x, 540, 1e-3);
    EXPECT_NEAR(engine::Input::pointerDownPosition().y, 960, 1e-3);

    Send(MouseButton(SDL_MOUSEBUTTONUP, 165, 480));  // the picture's bottom-left corner
    engine::Input::BeginFrame();
    ASSERT_TRUE(engine::Input::GetPointerUp());
    EXPECT_NEAR(engine::Input::pointerUpPosition().x, 0, 1e-3);
    EXPECT_NEAR(engine::Input::pointerUpPosition().y, 0, 1e-3);
}

TEST_F(DesktopInputMapping, PressInABarIsDroppedButADragOutStillReleases) {
    // x = 20 is output pixel 40, inside the left bar that ends at 330, so no press begins.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 20, 240));
    engine::Input::BeginFrame();
    EXPECT_FALSE(engine::Input::GetPointerDown());
    EXPECT_FALSE(input_.pressed());

    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 300, 240));
    // The release lands in the same bar but belongs to a press that began in the picture. Dropping
    // it would leave the pointer held down.
    Send(MouseButton(SDL_MOUSEBUTTONUP, 20, 240));
    engine::Input::BeginFrame();
    EXPECT_TRUE(engine::Input::GetPointerDown());
    EXPECT_TRUE(engine::Input::GetPointerUp());
    EXPECT_FALSE(input_.pressed());
}

TEST_F(DesktopInputMapping, OnlyTheLeftButtonAndRealMiceCount) {
    struct Case {
        const char* what;
        SDL_Event down;
    };
    // SDL can report a touch a second time as a mouse event with the id SDL_TOUCH_MOUSEID. Taking
    // that copy as well would count one touch twice.
    for (const Case& c : {Case{"right button", MouseButton(SDL_MOUSEBUTTONDOWN, 300, 240, 0, SDL_BUTTON_RIGHT)},
                          Case{"mouse copy of a touch", MouseButton(SDL_MOUSEBUTTONDOWN, 300, 240, SDL_TOUCH_MOUSEID)}}) {
        SCOPED_TRACE(c.what);
        Send(c.down);
        engine::Input::BeginFrame();
        EXPECT_FALSE(engine::Input::GetPointerDown());
    }
}

TEST_F(DesktopInputMapping, FirstFingerDrivesThePointerAndOthersAreIgnored) {
    Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    // Finger 8 also lands inside the picture, so it is ignored because finger 7 already holds the
    // pointer, not because of its position.
    Send(Finger(SDL_FINGERDOWN, 8, 0.6f, 0.5f));
    Send(Finger(SDL_FINGERUP, 8, 0.6f, 0.5f));
    engine::Input::BeginFrame();
    EXPECT_TRUE(engine::Input::GetPointerDown());
    EXPECT_FALSE(engine::Input::GetPointerUp()) << "the second finger's release ended the first one's press";
    EXPECT_NEAR(engine::Input::pointerDownPosition().x, 540, 1e-3);

    // A y fraction of 0.25 is window point 120 and output pixel 240, which gives (960 - 240) / 0.5
    // = 1440 on the game screen.
    Send(Finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
    engine::Input::BeginFrame();
    EXPECT_TRUE(engine::Input::GetPointerUp());
    EXPECT_NEAR(engine::Input::pointerUpPosition().y, 1440, 1e-3);
}

}  // namespace
}  // namespace desktop_input_test

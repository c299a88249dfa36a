// The renderer through a real window's renderer, as the game draws under a
// display (CI runs this under xvfb-run).

#include <cstdlib>

#include <gtest/gtest.h>

#include "app/DesktopRenderSupport.h"
#include "app/DesktopTestScene.h"
#include "app/desktop/DesktopGame.h"
#include "engine/Input.h"

namespace {

TEST(DesktopWindow, HiddenWindowDrawsTheSameVehiclesAsSoftware) {
    if (!DesktopGame::HasDisplay() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no display can be opened: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 540, 960);
    ASSERT_NE(texture, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_SetRenderTarget(renderer, texture), 0) << SDL_GetError();

    {
        engine::Scene scene;
        engine::Screen::Set(1080, 1920);
        desktoptest::AddGameCamera();
        desktoptest::SceneBuilder builder;
        auto a = builder.AddVehicle(0, {-4, 0, -6}, Heading::ToQuaternion(0), 0);
        auto b = builder.AddVehicle(1, {3, 0, 1}, Heading::ToQuaternion(2), 2);
        FrameRenderer frame;
        frame.Open(renderer);
        frame.Draw(scene, 540, 960);
        std::vector<std::uint8_t> rgba = Screenshot::ReadPixels(renderer, 540, 960);
        ASSERT_FALSE(rgba.empty());
        desktoptest::Picture picture{540, 960, rgba};
        for (const auto& v : {a, b}) {
            glm::vec3 top = v.root->transform().TransformPoint({0, 1.2f, 0});
            glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(top);
            EXPECT_TRUE(desktoptest::Near(picture.At(frame.letterbox().ToOutput({s.x, s.y})), v.color, 14));
        }
        frame.Close();
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

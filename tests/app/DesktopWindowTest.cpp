// The renderer through a real window's renderer, as the game draws under a
// display (CI runs this under xvfb-run).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/DesktopRenderSupport.h"
#include "app/DesktopTestScene.h"
#include "app/CommandLine.h"
#include "app/desktop/DesktopGame.h"
#include "app/desktop/DesktopOptions.h"
#include "engine/Input.h"

namespace desktop_window_test {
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

// Escape is the desktop's Back key, through the real window's event loop: in
// play it opens the settings, the next one closes them. The key presses and
// the window's close arrive from an SDL timer while the game runs.
TEST(DesktopWindow, EscapeOpensTheSettingsInPlayAndClosesThemAgain) {
    if (!DesktopGame::HasDisplay() || SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        GTEST_SKIP() << "no display can be opened: " << SDL_GetError();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "curbside-escape-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    // No app-open advert after the loading screen: it would take the first Escape.
    std::ofstream(dir / "data" / "sandbox.json") << R"({"admob": {"app_open_fill": 0}})";

    // The keys wait for play: the loading screen's length in real time
    // depends on how fast a busy machine draws. An SDL timer thread polls the
    // trace (flushed line by line) for the play event, then presses Escape,
    // Escape again a second later, and closes the window a second after that.
    struct Plan {
        std::filesystem::path trace;
        int ticksSincePlay = -1;  // 250 ms ticks; -1 until play began
    };
    static constexpr Uint32 kTickMs = 250;
    static constexpr int kGiveUpTicks = 120;  // 30 s: quit, and the checks below fail
    Plan plan{dir / "trace.jsonl"};
    int ticks = 0;
    struct Shared {
        Plan* plan;
        int* ticks;
    } shared{&plan, &ticks};
    const SDL_TimerID timer = SDL_AddTimer(
        kTickMs,
        [](Uint32 interval, void* param) -> Uint32 {
            auto& [p, count] = *static_cast<Shared*>(param);
            ++*count;
            if (p->ticksSincePlay < 0) {
                std::ifstream in(p->trace);
                for (std::string line; std::getline(in, line);)
                    if (line.find("\"type\":\"event\"") != std::string::npos &&
                        line.find("\"id\":\"PlayGame\"") != std::string::npos)
                        p->ticksSincePlay = 0;
            } else {
                ++p->ticksSincePlay;
            }
            SDL_Event event{};
            const int t = p->ticksSincePlay;
            if (t == 4 || t == 8) {
                event.type = SDL_KEYDOWN;
                event.key.keysym.sym = SDLK_ESCAPE;
                event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            } else if (t == 12 || *count >= kGiveUpTicks) {
                event.type = SDL_QUIT;
            }
            if (event.type != 0) SDL_PushEvent(&event);
            return event.type == SDL_QUIT ? 0 : interval;
        },
        &shared);
    PlayOptions play;
    play.common.dataDir = dir / "data";
    play.trace = dir / "trace.jsonl";
    play.seed = 1;
    DesktopOptions desktop;
    EXPECT_EQ(DesktopGame::Run(play, desktop), 0);  // quits SDL on its way out
    (void)timer;

    std::ifstream in(play.trace);
    std::vector<std::string> back;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"type\":\"back\"") != std::string::npos) back.push_back(line);
    ASSERT_EQ(back.size(), 2u) << "one trace line per Escape";
    EXPECT_NE(back[0].find("\"action\":\"settings\""), std::string::npos) << back[0];
    EXPECT_NE(back[1].find("\"action\":\"close\""), std::string::npos) << back[1];
    EXPECT_NE(back[1].find("PopupSetting"), std::string::npos) << back[1];
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace desktop_window_test

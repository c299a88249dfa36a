#include "app/desktop/DesktopGame.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include <SDL.h>

#include "app/GameHost.h"
#include "app/GamepadRumble.h"
#include "app/HeadlessRunner.h"
#include "app/HostOptions.h"
#include "app/PlayScript.h"
#include "scenes/LoadingScene.h"
#include "app/TraceFile.h"
#include "app/audio/SdlAudioBackend.h"
#include "app/desktop/DesktopInput.h"
#include "app/desktop/FrameRenderer.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/StartupTiming.h"
#include "data/AudioContent.h"
#include "engine/Browser.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/audio/AudioBackend.h"
#include "ui/screens/BackKey.h"

namespace {

const char* kLevelKey = "Level";

bool NonEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Whether a graphics device is there for SDL's GL renderers to run on. On
// Linux a hardware GL driver needs a DRM node (or NVIDIA's own device);
// without one, GL falls back to a software rasteriser (llvmpipe) that costs a
// large driver load and shader compiles at start-up and draws no faster than
// SDL's own software renderer.
bool HasGraphicsDevice() {
#ifdef __linux__
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

std::string MissingSceneNotice() {
    if (engine::Scene::HasBuilder(GameHost::kGameSceneName)) return {};
    return std::string("No \"") + GameHost::kGameSceneName + "\" scene in this build yet";
}

GameHostOptions HostOptions(const PlayOptions& play, std::filesystem::path dataDir, int outputWidth,
                            int outputHeight) {
    GameHostOptions options = HostOptionsFor(play.common, std::move(dataDir));
    // The game sees a screen of the window's shape (within the phone and
    // tablet range); the front end scales the picture and the pointer.
    const glm::ivec2 screen = Letterbox::ScreenFor(outputWidth, outputHeight);
    options.screenWidth = screen.x;
    options.screenHeight = screen.y;
    return options;
}

// A screenshot must not change the player's progress: unless a data folder
// was asked for, it plays in a fresh one of its own.
std::filesystem::path ScreenshotDataDir(const PlayOptions& play, bool& temporary) {
    temporary = play.common.dataDir.empty() || play.common.dataDir == GameHost::DefaultDataDir();
    if (!temporary) return play.common.dataDir;
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec) /
                                ("curbside-screenshot-" + std::to_string(static_cast<long>(SDL_GetTicks64())) +
                                 "-" + std::to_string(std::rand()));
    return dir;
}


// Real time in, fixed steps out: only this loop reads the clock, the game
// sees nothing but whole 1/60 s steps. Draws once per pass.
void MainLoop(GameHost& host, SDL_Window* window, SDL_Renderer* renderer, FrameRenderer& frame,
              GamepadRumble& rumble, SdlAudioBackend& audio, StartupTiming& timing) {
    engine::RealClock clock(0.25);
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 passStart = SDL_GetPerformanceCounter();
    DesktopInput input;
    // One whole step before the first draw, so the first frame on screen
    // shows the level and not the empty lot the scene starts as.
    double lag = DesktopGame::kStep;
    bool running = true, paused = false, minimised = false;
    auto pause = [&](bool on) {
        if (on == paused) return;
        paused = on;
        host.scene().SendApplicationPause(on);
    };
    while (running) {
        int outputW = 0, outputH = 0, windowW = 0, windowH = 0;
        SDL_GetRendererOutputSize(renderer, &outputW, &outputH);
        SDL_GetWindowSize(window, &windowW, &windowH);
        // A reshaped window reshapes the game's screen; the camera and the
        // UI follow it in the next frame.
        if (const glm::ivec2 screen = Letterbox::ScreenFor(outputW, outputH);
            screen.x != engine::Screen::width() || screen.y != engine::Screen::height())
            engine::Screen::Set(screen.x, screen.y, engine::Screen::dpi());
        const glm::vec2 windowSize{static_cast<float>(std::max(windowW, 1)), static_cast<float>(std::max(windowH, 1))};
        const glm::vec2 outputPerWindow =
            glm::vec2(static_cast<float>(outputW), static_cast<float>(outputH)) / windowSize;
        const Letterbox box = Letterbox::Fit(outputW, outputH, engine::Screen::width(), engine::Screen::height());

        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT: running = false; break;
                case SDL_KEYDOWN:
                    // Escape is the desktop's Back key.
                    if (!event.key.repeat &&
                        (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
                        BackKey::Press();
                    break;
                case SDL_APP_WILLENTERBACKGROUND: pause(true); break;
                case SDL_APP_DIDENTERFOREGROUND: pause(false); break;
                case SDL_WINDOWEVENT:
                    // Shown, exposed, resized, moved to another display: the
                    // window's pixels may be gone, so the next frame is drawn whole.
                    frame.Invalidate();
                    switch (event.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST: pause(true); break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED: pause(false); break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            minimised = true;
                            pause(true);
                            break;
                        case SDL_WINDOWEVENT_RESTORED: minimised = false; break;
                        default: break;
                    }
                    break;
                default:
                    rumble.HandleEvent(event);
                    input.Handle(event, box, outputPerWindow, windowSize);
                    break;
            }
        }

        audio.Update();
        lag += clock.NextStep();
        int steps = 0;
        while (lag >= DesktopGame::kStep && steps < DesktopGame::kMaxStepsPerDraw) {
            host.Frame();
            lag -= DesktopGame::kStep;
            ++steps;
        }
        if (steps == DesktopGame::kMaxStepsPerDraw) lag = std::min(lag, DesktopGame::kStep);

        // Only what changed is drawn; a frame like the one on screen is
        // neither drawn nor presented.
        if (frame.DrawChanges(host.scene(), outputW, outputH)) SDL_RenderPresent(renderer);
        if (timing.enabled()) {
            timing.Mark("first frame");
            timing.Report(std::cout);
            break;
        }
        // At most one pass a step. With vsync the present has already waited
        // for the display and this sleeps not at all; without it (software
        // renderers, virtual displays; SDL's software renderer even reports
        // vsync it does not do) presenting returns at once and the loop
        // would spin a core drawing frames nobody sees.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - passStart) / ticksPerSecond;
        if (minimised) SDL_Delay(30);
        else if (spent < DesktopGame::kStep - 0.001)
            SDL_Delay(static_cast<Uint32>((DesktopGame::kStep - spent) * 1000.0));
        passStart = SDL_GetPerformanceCounter();
    }
}

}  // namespace

bool DesktopGame::HasDisplay() {
    return NonEmpty("DISPLAY") || NonEmpty("WAYLAND_DISPLAY") || NonEmpty("SDL_VIDEODRIVER");
}

int DesktopGame::Run(const PlayOptions& play, const DesktopOptions& desktop) {
    return desktop.screenshot.empty() ? Play(play, desktop) : TakeScreenshot(play, desktop);
}

int DesktopGame::Play(const PlayOptions& play, const DesktopOptions& desktop) {
    if (!HasDisplay()) {
        std::cerr << "curbside: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); play headless with "
                     "`curbside play --headless --script FILE`, or start the window under `xvfb-run curbside`\n";
        return kNoDisplayExitCode;
    }

    // Setup. Touches drive the pointer themselves; SDL's mouse copies of
    // them would count every tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!HasGraphicsDevice()) {
        // SDL's software renderer, presenting straight to the window (not
        // through a GL texture, which would load the GL driver after all).
        // The SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION variables
        // still choose otherwise.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    StartupTiming timing(desktop.startupTiming);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Errorf("Desktop: SDL_Init failed: {}", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Curbside", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desktop.width,
                                          desktop.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        engine::Log::Errorf("Desktop: SDL_CreateWindow failed: {}", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    timing.Mark("video");
    // The settings popup's terms and privacy links open in the system browser.
    engine::Browser::SetOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        engine::Log::Warningf("Desktop: no accelerated renderer ({}); drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        engine::Log::Errorf("Desktop: SDL_CreateRenderer failed: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    FrameRenderer frame;
    frame.Open(renderer);
    timing.Mark("renderer");

    SdlAudioBackend audio;
    audio.Open(AudioContent::Clips());
    engine::AudioBackend::Install(&audio);
    timing.Mark("audio");
    GamepadRumble rumble;
    rumble.Open();
    engine::Haptics::Install(&rumble);

    int exitCode = 0;
    {
        TraceFile trace;
        if (!play.trace.empty()) trace.Open(play.trace);
        InstallGameSubsystems();
        GameHostOptions options = HostOptions(play, play.common.dataDir, desktop.width, desktop.height);
        options.kitWallClock = true;  // a player's game: pacing and first-open dates are real ones
        GameHost host(std::move(options));
        // The app opens on its loading screen, which lets the game in.
        host.SetStartScene(LoadingScene::kSceneName);
        host.Open();
        if (desktop.level > 0) engine::Prefs::SetInt(kLevelKey, desktop.level);
        host.Start(play.seed.value_or(GameHost::FreshSeed()));
        frame.SetNotice(MissingSceneNotice());
        timing.Mark("game");

        // Main loop. A fault in a frame ends the game with one line and a
        // failing exit code, as in a headless run, instead of an abort.
        try {
            MainLoop(host, window, renderer, frame, rumble, audio, timing);
        } catch (const std::exception& e) {
            engine::Log::Errorf("Desktop: the game stopped on an exception: {}", e.what());
            exitCode = 1;
        }
        // The game goes first: it may still play sounds or write
        // preferences while it is torn down.
    }

    // Cleanup, in reverse order of setup.
    engine::Haptics::Install(nullptr);
    engine::Browser::SetOpener(nullptr);
    rumble.Close();
    engine::AudioBackend::Install(nullptr);
    audio.Close();
    frame.Close();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return exitCode;
}

int DesktopGame::TakeScreenshot(const PlayOptions& play, const DesktopOptions& desktop) {
    const int w = desktop.width, h = desktop.height;

    // Setup: with a display, a hidden window's renderer drawing into a
    // texture (a hidden window's own buffer may hold nothing); without one,
    // SDL's software renderer on a plain surface. Both draw the same frame.
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    SDL_Surface* surface = nullptr;
    if (HasDisplay()) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            engine::Log::Warningf("Screenshot: no display ({}); drawing in software", SDL_GetError());
        } else if (!(window = SDL_CreateWindow("Curbside", 0, 0, w, h, SDL_WINDOW_HIDDEN))) {
            engine::Log::Warningf("Screenshot: SDL_CreateWindow failed ({}); drawing in software", SDL_GetError());
        } else if (!(renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE))) {
            engine::Log::Warningf("Screenshot: SDL_CreateRenderer failed ({}); drawing in software", SDL_GetError());
        } else if (!(target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h)) ||
                   SDL_SetRenderTarget(renderer, target) != 0) {
            engine::Log::Warningf("Screenshot: cannot draw into a texture ({}); drawing in software", SDL_GetError());
            if (target) SDL_DestroyTexture(target);
            target = nullptr;
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!renderer) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface) {
            engine::Log::Errorf("Screenshot: SDL_CreateRGBSurfaceWithFormat failed: {}", SDL_GetError());
            if (window) SDL_DestroyWindow(window);
            SDL_Quit();
            return 1;
        }
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) {
            engine::Log::Errorf("Screenshot: SDL_CreateSoftwareRenderer failed: {}", SDL_GetError());
            SDL_FreeSurface(surface);
            if (window) SDL_DestroyWindow(window);
            SDL_Quit();
            return 1;
        }
    }
    FrameRenderer frame;
    frame.Open(renderer);

    bool temporary = false;
    const std::filesystem::path dataDir = ScreenshotDataDir(play, temporary);
    int exitCode = 1;
    {
        InstallGameSubsystems();
        GameHost host(HostOptions(play, dataDir, w, h));
        host.Open();
        if (desktop.level > 0) engine::Prefs::SetInt(kLevelKey, desktop.level);
        const std::uint32_t seed = play.seed.value_or(HeadlessRunner::kDefaultSeed);
        std::string error;
        bool played = true;
        if (desktop.script.empty()) {
            if (desktop.start == "loading") host.SetStartScene(LoadingScene::kSceneName);
            host.Start(seed);
        } else if (std::optional<PlayScript> script = PlayScript::Load(desktop.script, error)) {
            // The script's own preferences go in after --level, so a script
            // that names its level wins.
            played = HeadlessRunner::Play(host, *script, script->seed.value_or(seed), error);
            // A step's fault names no file; a script that cannot be read names itself.
            if (!played && !error.empty()) error = desktop.script + ": " + error;
        } else {
            played = false;
        }
        if (!played && !error.empty()) engine::Log::Errorf("Screenshot: {}", error);
        frame.SetNotice(MissingSceneNotice());
        host.RunFor(desktop.after);

        frame.Draw(host.scene(), w, h);
        std::vector<std::uint8_t> pixels = Screenshot::ReadPixels(renderer, w, h);
        if (played && Screenshot::WritePng(desktop.screenshot, pixels, w, h)) {
            engine::Log::Infof("Screenshot: wrote {} after {} s of play", desktop.screenshot, desktop.after);
            exitCode = 0;
        }
    }

    // Cleanup, in reverse order of setup.
    frame.Close();
    if (target) SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    if (temporary) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    return exitCode;
}

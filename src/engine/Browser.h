#pragma once
// Opens a web page in the system browser. The engine cannot do that itself:
// the desktop program installs its own opener (SDL_OpenURL); headless runs
// and tests have none, so a request only leaves its `url` trace line.
//
//   engine::Browser::OpenURL("https://example.com/terms");

#include <functional>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Trace.h"

namespace engine {

class Browser {
public:
    // Answers whether the page could be opened.
    using Opener = std::function<bool(const std::string& url)>;

    static void SetOpener(Opener opener) { s_opener = std::move(opener); }

    static void OpenURL(std::string_view url) {
        std::string text(url);
        Trace::Emit("url", {{"url", text}});
        if (s_opener && !s_opener(text)) Log::Errorf("Could not open {} in the browser", text);
    }

private:
    static inline Opener s_opener{};
};

}  // namespace engine

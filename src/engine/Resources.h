#pragma once
// Assets by name. A name is a relative path without extension
// ("Jsons/Level1", "Layouts/PopupWin"); it is looked up in the overlay folders
// first, in the order given, then in the built-in assets folder. A name that
// contains ".." or is absolute is refused with an error line.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    // Overlay folders searched before the built-in folder.
    static void SetOverlays(std::vector<std::filesystem::path> overlays);
    // Why `folder` cannot be an overlay ("no such folder", "not a folder"),
    // or nothing when it can: callers refuse one rather than search nothing.
    static std::optional<std::string> OverlayFault(const std::filesystem::path& folder);
    static void SetBuiltinRoot(std::filesystem::path root);
    static const std::filesystem::path& BuiltinRoot();
    // Counts the changes of the folders searched, so a reader that says a
    // file's fault once can say it again for another set of folders.
    static unsigned Generation();

    // The file for `name`: tries the name as given, then with ".json" and ".txt".
    static std::optional<std::filesystem::path> Resolve(std::string_view name);
    // The text of the file for `name`, or nothing (missing or refused).
    static std::optional<std::string> LoadText(std::string_view name);
    static bool IsSafeName(std::string_view name);
};

}  // namespace engine

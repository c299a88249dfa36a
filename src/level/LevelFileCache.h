#pragma once
// Level files parsed once per run: a replay or the next start of a level
// copies the parsed records instead of reading and parsing the file again
// (the parse was about half of a level's load). An entry is keyed by the
// file the name resolves to (overlays first) and remembers the file's size
// and modification time, so a file changed on disk is read afresh.
//
// Callers get a copy: the game edits its level's records during play (the
// passenger line), and the cached parse must stay as the file says.

#include <optional>
#include <string>
#include <string_view>

#include "level/LevelDataWrapper.h"

class LevelFileCache {
public:
    enum class Fault { kNone, kNotFound, kParseFailed };

    // Fills `out` with the level named `name` ("Jsons/Level3"); on a fault
    // `out` is reset and nothing is cached. `why`, when given, receives a
    // parse fault's reason.
    static Fault Load(std::string_view name, std::optional<LevelDataWrapper>& out, std::string* why = nullptr);
    static void Clear();
};

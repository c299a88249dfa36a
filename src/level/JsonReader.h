#pragma once
// The validating level reader for tools: a missing resource or a document
// that does not map (LevelData absent included) logs one error line and
// gives nothing.

#include <optional>
#include <string_view>

#include "level/LevelDataWrapper.h"

class JsonReader {
public:
    static std::optional<LevelDataWrapper> ConvertJsonToObject(std::string_view path);
};

#include "level/JsonReader.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "level/LevelFile.h"

std::optional<LevelDataWrapper> JsonReader::ConvertJsonToObject(std::string_view path) {
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Error(LevelFile::kFileNotFound);
        return std::nullopt;
    }
    std::optional<LevelDataWrapper> wrapper = LevelFile::Parse(*text, /*requireLevelData=*/true);
    if (!wrapper) engine::Log::Error(LevelFile::kParseFailed);
    return wrapper;
}

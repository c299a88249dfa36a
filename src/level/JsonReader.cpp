/*
 * Loads a level resource as text and maps it with LevelFile::Parse, insisting on a LevelData
 * member; the error line gives the path and, when mapping fails, the reason Parse wrote.
 */
#include "level/JsonReader.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "level/LevelFile.h"

std::optional<LevelDataWrapper> JsonReader::ConvertJsonToObject(std::string_view path) {
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Errorf("{} ({})", LevelFile::kFileNotFound, path);
        return std::nullopt;
    }
    std::string why;
    std::optional<LevelDataWrapper> wrapper = LevelFile::Parse(*text, /*requireLevelData=*/true, &why);
    if (!wrapper) engine::Log::Errorf("{} ({}: {})", LevelFile::kParseFailed, path, why);
    return wrapper;
}

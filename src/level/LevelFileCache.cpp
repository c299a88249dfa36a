/*
 * Hands out copies of parsed levels from a process-wide map keyed by resolved path. Load compares
 * the file's time and size with the stored entry, copies on a match, and otherwise reads and
 * parses the text. Only a successful parse is stored, so a broken file is parsed again at each
 * request.
 */
#include "level/LevelFileCache.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "engine/Resources.h"
#include "level/LevelFile.h"

namespace {

namespace fs = std::filesystem;

struct Entry {
    fs::file_time_type modified;
    std::uintmax_t size = 0;
    LevelDataWrapper parsed;
};

std::map<fs::path, Entry>& Entries() {
    static std::map<fs::path, Entry> entries;
    return entries;
}

}  // namespace

LevelFileCache::Fault LevelFileCache::Load(std::string_view name, std::optional<LevelDataWrapper>& out,
                                           std::string* why) {
    std::optional<fs::path> file = engine::Resources::Resolve(name);
    if (!file) {
        out.reset();
        return Fault::kNotFound;
    }
    std::error_code ec;
    // Time and size are taken before the text is read: a file rewritten in between keeps its old
    // stamp in the entry and is reread at the next call. If either query fails, ec bypasses the
    // cache both ways.
    const fs::file_time_type modified = fs::last_write_time(*file, ec);
    const std::uintmax_t size = ec ? 0 : fs::file_size(*file, ec);
    auto& entries = Entries();
    if (auto it = entries.find(*file); !ec && it != entries.end()) {
        if (it->second.modified == modified && it->second.size == size) {
            // Assigned into the previous play's records, whose lists keep their room.
            if (out) *out = it->second.parsed;
            else out.emplace(it->second.parsed);
            return Fault::kNone;
        }
        entries.erase(it);
    }
    std::optional<std::string> text = engine::Resources::LoadText(name);
    if (!text) {
        out.reset();
        return Fault::kNotFound;
    }
    out = LevelFile::Parse(*text, /*requireLevelData=*/false, why);
    if (!out) return Fault::kParseFailed;
    if (!ec) entries.insert_or_assign(*file, Entry{modified, size, *out});
    return Fault::kNone;
}

void LevelFileCache::Clear() { Entries().clear(); }

/*
 * Turns text, files and named resources into JSON documents and writes documents back to disk.
 * ReadResource finds the path for a name and passes it to Read, which passes the bytes to Parse; a
 * failure is logged at the step that meets it and reaches the caller as an empty optional. Write
 * serializes and leaves the disk work to WriteText.
 */
#include "engine/JsonFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

namespace fs = std::filesystem;

std::optional<JsonFile::Json> JsonFile::Parse(std::string_view text, std::string_view origin) {
    std::string why;
    std::optional<Json> document = JsonDocument::Parse(text, why);
    if (!document) Log::Errorf("bad JSON in {}: {}", origin, why);
    return document;
}

std::optional<JsonFile::Json> JsonFile::Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code ec;
        // The error_code overload keeps this check from throwing; if the check itself fails, the
        // line says "no such file".
        Log::Errorf("could not read {}: {}", file.string(), fs::exists(file, ec) ? "unreadable" : "no such file");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

std::optional<JsonFile::Json> JsonFile::ReadResource(std::string_view name) {
    if (!Resources::IsSafeName(name)) {
        Resources::Resolve(name);  // says why it was refused
        return std::nullopt;
    }
    std::optional<fs::path> file = Resources::Resolve(name);
    if (!file) {
        Log::Errorf("missing resource \"{}\"", name);
        return std::nullopt;
    }
    return Read(*file);
}

bool JsonFile::Write(const fs::path& file, const Json& document, int indent) {
    // With the replace handler, invalid UTF-8 in a string becomes U+FFFD instead of making dump
    // throw.
    return WriteText(file, document.dump(indent, ' ', false, Json::error_handler_t::replace));
}

bool JsonFile::WriteText(const fs::path& file, std::string_view text) {
    std::error_code ec;
    // A failure here is not tested, since it shows up below when the temporary file cannot be
    // opened.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // The process id keeps two writers of the same file from sharing a
    // temporary name.
    fs::path temporary = file;
    // Appending to the full path keeps the temporary file in the target's directory, so the rename
    // stays on one file system: "a.json" in process 42 becomes "a.json.tmp-42".
    temporary += ".tmp-" + std::to_string(static_cast<long long>(::getpid()));
    {
        // Cleared so that the error line cannot quote a stale code from an earlier call.
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Pushes out buffered bytes, so a full disk shows in the stream state before the rename.
        out.flush();
        if (!out) {
            Log::Errorf("could not write {}: {}", temporary.string(), errno ? std::strerror(errno) : "the write failed");
            out.close();
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        Log::Errorf("could not replace {}: {}", file.string(), ec.message());
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

void JsonFile::ReportBadValue(std::string_view origin, std::string_view key, const Json& value,
                              std::string_view expected) {
    Log::Errorf("{}{}\"{}\" is {}, expected {}; using the default", origin, origin.empty() ? "" : ": ", key,
                JsonDocument::Excerpt(value), expected);
}

}  // namespace engine

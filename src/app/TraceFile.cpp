#include "app/TraceFile.h"

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "engine/Log.h"

TraceFile::~TraceFile() { Close(); }

bool TraceFile::Open(const std::filesystem::path& path) {
    Close();
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        engine::Log::Errorf("cannot write the trace file {}: {}", path.string(), std::strerror(errno));
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        file_ = file;
        path_ = path;
    }
    sink_ = engine::Trace::Connect([this](const engine::Trace::Json& line) { Write(line); });
    return true;
}

namespace {

// The absolute, normal form of a path, following the links that exist, so
// two spellings of one file compare equal.
std::filesystem::path Resolved(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? path.lexically_normal() : resolved;
}

bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    // A trailing separator leaves an empty last element on the folder.
    return folderEnd == folder.end() || (std::next(folderEnd) == folder.end() && folderEnd->empty());
}

}  // namespace

std::string TraceFile::Refusal(const std::filesystem::path& trace, const std::filesystem::path& input,
                               const std::filesystem::path& dataDir) {
    if (trace.empty()) return {};
    const std::filesystem::path file = Resolved(trace);
    if (!input.empty() && file == Resolved(input))
        return fmt::format("the trace file {} is the script it would record; give another path", trace.string());
    if (!dataDir.empty() && IsWithin(file, Resolved(dataDir)))
        return fmt::format("the trace file {} is inside the data folder {}, whose files belong to the game; give "
                           "a path outside it",
                           trace.string(), dataDir.string());
    return {};
}

void TraceFile::Close() {
    sink_.Reset();
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool TraceFile::isOpen() const {
    std::lock_guard lock(mutex_);
    return file_ != nullptr;
}

void TraceFile::Write(const engine::Trace::Json& line) {
    // Texts in the trace come from anywhere (log messages, preference values);
    // a byte sequence that is not UTF-8 is replaced rather than thrown on.
    std::string text = line.dump(-1, ' ', false, engine::Trace::Json::error_handler_t::replace);
    text += '\n';
    std::string failure;
    {
        std::lock_guard lock(mutex_);
        if (!file_) return;
        bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
        written = std::fflush(file_) == 0 && written;
        if (written) return;
        failure = std::strerror(errno);
        std::fclose(file_);
        file_ = nullptr;
    }
    // Logged after the file is closed: the log line comes back here through
    // the log's trace sink and must find nothing to write to.
    engine::Log::Errorf("writing the trace file {} failed ({}); the rest of the run is not traced", path_.string(),
                        failure);
}

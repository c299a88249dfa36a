#include "platform/standin/EventsFile.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/stat.h>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace platform::standin {

EventsFile::EventsFile(std::string fileName, std::string description)
    : fileName_(std::move(fileName)), description_(std::move(description)) {}

EventsFile::~EventsFile() { Close(); }

std::filesystem::path EventsFile::Path() const { return engine::Device::facts().persistentDataPath / fileName_; }

void EventsFile::Append(std::string_view line) {
    std::lock_guard lock(mutex_);
    errno = 0;
    const std::string& dir = engine::Device::facts().persistentDataPath.native();
    if (file_ && (dir != dir_ || !StillAtPath())) Close();
    if (file_ && bytes_ + static_cast<long>(line.size()) >= kMaxBytes) Rotate();
    if (!file_) Open(dir);
    if (file_ && std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fputc('\n', file_) != EOF &&
        std::fflush(file_) == 0) {
        bytes_ += static_cast<long>(line.size()) + 1;
        return;
    }
    const int error = errno;
    // A data folder the preferences could not write was said once, by them.
    if (path_ != reportedPath_ && dir_ != engine::Prefs::UnwritableFolder().native()) {
        reportedPath_ = path_;
        engine::Log::Errorf("Could not write the {} {}: {}", description_, path_,
                            error ? std::strerror(error) : "the write failed");
    }
    Close();  // the next line tries again
}

void EventsFile::Open(const std::string& dir) {
    dir_ = dir;
    path_ = Path().string();
    file_ = std::fopen(path_.c_str(), "a");
    bytes_ = file_ ? std::ftell(file_) : 0;
}

void EventsFile::Rotate() {
    Close();
    const std::string older = path_ + ".1";
    if (std::rename(path_.c_str(), older.c_str()) != 0 && path_ != reportedRotation_) {
        reportedRotation_ = path_;
        engine::Log::Errorf("Could not move the full {} {} to {}: {}", description_, path_, older,
                            std::strerror(errno));
    }
}

void EventsFile::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

// False when the file was deleted or replaced since it was opened, so lines
// go to the file that is there now, not to an unlinked one.
bool EventsFile::StillAtPath() const {
    struct stat atPath {}, open {};
    return ::stat(path_.c_str(), &atPath) == 0 && ::fstat(fileno(file_), &open) == 0 &&
           atPath.st_ino == open.st_ino && atPath.st_dev == open.st_dev;
}

}  // namespace platform::standin

#pragma once
// An append-only file of JSON lines in the data folder, one per record a
// vendor stand-in received (the analytics events, the attribution records).
// Each line is flushed before Append returns, so a killed process loses at
// most the line being written, and each record is written once.
//
// The file stays open between lines; it is reopened when the data folder
// changes or the file was moved away underneath it. Past kMaxBytes it is
// moved to NAME + ".1" (replacing the one there) and a new one begun, so the
// newest lines are kept and a long session does not grow the folder without
// end. A file that cannot be written costs one error line per path and
// nothing else: the next line tries again.
//
// Any thread; lines are written whole, one at a time.

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace platform::standin {

class EventsFile {
public:
    static constexpr long kMaxBytes = 1024 * 1024;

    // `fileName` in the data folder; `description` names it in error lines
    // ("analytics events file").
    EventsFile(std::string fileName, std::string description);
    ~EventsFile();

    EventsFile(const EventsFile&) = delete;
    EventsFile& operator=(const EventsFile&) = delete;

    // `line` without its line break.
    void Append(std::string_view line);
    std::filesystem::path Path() const;

private:
    void Open(const std::string& dir);
    void Rotate();
    void Close();
    bool StillAtPath() const;

    const std::string fileName_;
    const std::string description_;
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    long bytes_ = 0;  // the open file's size
    std::string dir_;
    std::string path_;
    std::string reportedPath_;
    std::string reportedRotation_;
};

}  // namespace platform::standin

#pragma once
// Writes the trace to a file, one JSON object per line. Each line is flushed
// as it is written, so a run that fails or is killed keeps every line up to
// the moment it stopped; that is the point of a trace.
//
//   TraceFile trace;
//   if (!trace.Open("out.jsonl")) return 1;   // one error line already logged
//
// While open, the file is an engine::Trace sink. A write that fails (a full
// disk) logs one error line and closes the file; the game goes on untraced
// rather than failing on every line.

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#include "engine/ScopedConnection.h"
#include "engine/Trace.h"

class TraceFile {
public:
    TraceFile() = default;
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Creates (or truncates) the file, making its folder if needed.
    bool Open(const std::filesystem::path& path);

    // Why `trace` must not be opened (truncated) for a run that reads
    // `input` and keeps its files in `dataDir`: it is the input itself, or
    // inside the data folder (the preferences, the event and config files).
    // Empty when it may.
    static std::string Refusal(const std::filesystem::path& trace, const std::filesystem::path& input,
                               const std::filesystem::path& dataDir);
    void Close();
    bool isOpen() const;
    const std::filesystem::path& path() const { return path_; }

    void Write(const engine::Trace::Json& line);

private:
    // Log lines may come from vendor threads through the log sink, so the
    // file is written under a lock.
    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    engine::ScopedConnection sink_;
};

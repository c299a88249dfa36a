#include "platform/firebase/FirebaseAnalytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "platform/standin/JsonLine.h"

namespace platform::firebase {
namespace {

using Json = nlohmann::ordered_json;

Json ParametersJson(std::span<const Parameter> parameters) {
    Json list = Json::array();
    for (const auto& p : parameters) {
        Json value;
        std::visit([&value](const auto& v) { value = v; }, p.value);
        list.push_back(Json::array({p.Name, value}));
    }
    return list;
}

// The events file of the current data folder, kept open between lines.
// A broken data folder must not cost the game anything but this file, and
// one error line per folder is enough to say so.
class EventsFile {
public:
    void Append(std::string_view line) {
        const std::string& dir = engine::Device::facts().persistentDataPath.native();
        if (file_ && (dir != dir_ || !StillAtPath())) Close();
        if (file_ && bytes_ + static_cast<long>(line.size()) >= FirebaseAnalytics::kMaxEventsFileBytes) Rotate();
        if (!file_) Open(dir);
        if (file_ && std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fputc('\n', file_) != EOF &&
            std::fflush(file_) == 0) {
            bytes_ += static_cast<long>(line.size()) + 1;
            return;
        }
        if (path_ != reportedPath_) {
            reportedPath_ = path_;
            engine::Log::Errorf("Could not write the analytics events file {}", path_);
        }
        Close();  // the next line tries again
    }

    ~EventsFile() { Close(); }

private:
    void Open(const std::string& dir) {
        dir_ = dir;
        path_ = FirebaseAnalytics::EventsFilePath().string();
        file_ = std::fopen(path_.c_str(), "a");
        bytes_ = file_ ? std::ftell(file_) : 0;
    }

    void Rotate() {
        Close();
        const std::string older = path_ + ".1";
        if (std::rename(path_.c_str(), older.c_str()) != 0 && path_ != reportedRotation_) {
            reportedRotation_ = path_;
            engine::Log::Errorf("Could not move the full analytics events file {} to {}: {}", path_, older,
                                std::strerror(errno));
        }
    }

    void Close() {
        if (file_) std::fclose(file_);
        file_ = nullptr;
    }

    // False when the file was deleted or replaced since it was opened, so
    // lines go to the file that is there now, not to an unlinked one.
    bool StillAtPath() const {
        struct stat atPath {}, open {};
        return ::stat(path_.c_str(), &atPath) == 0 && ::fstat(fileno(file_), &open) == 0 &&
               atPath.st_ino == open.st_ino && atPath.st_dev == open.st_dev;
    }

    std::FILE* file_ = nullptr;
    long bytes_ = 0;  // the open file's size
    std::string dir_;
    std::string path_;
    std::string reportedPath_;
    std::string reportedRotation_;
};

EventsFile& Events() {
    static EventsFile file;
    return file;
}

// One line at a time on the main thread; its capacity is kept.
std::string& LineBuffer() {
    static std::string line;
    line.clear();
    return line;
}

}  // namespace

std::filesystem::path FirebaseAnalytics::EventsFilePath() {
    return engine::Device::facts().persistentDataPath / kEventsFileName;
}

void FirebaseAnalytics::LogEvent(std::string_view name, std::span<const Parameter> parameters) {
    if (engine::Trace::Enabled())
        engine::Trace::Emit("analytics", {{"name", name}, {"params", ParametersJson(parameters)}});
    std::string& line = LineBuffer();
    line += R"({"type":"analytics","name":)";
    standin::JsonLine::AppendString(line, name);
    line += R"(,"params":[)";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i) line += ',';
        line += '[';
        standin::JsonLine::AppendString(line, parameters[i].Name);
        line += ',';
        std::visit([&line](const auto& v) { standin::JsonLine::AppendValue(line, v); }, parameters[i].value);
        line += ']';
    }
    line += "]}";
    Events().Append(line);
}

void FirebaseAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    if (engine::Trace::Enabled()) engine::Trace::Emit("property", {{"name", name}, {"value", value}});
    std::string& line = LineBuffer();
    line += R"({"type":"property","name":)";
    standin::JsonLine::AppendString(line, name);
    line += R"(,"value":)";
    standin::JsonLine::AppendString(line, value);
    line += '}';
    Events().Append(line);
}

void FirebaseAnalytics::SetUserId(std::string_view userId) {
    std::string& line = LineBuffer();
    line += R"({"type":"user_id","value":)";
    standin::JsonLine::AppendString(line, userId);
    line += '}';
    Events().Append(line);
}

}  // namespace platform::firebase

#pragma once
// What the settings tests share: a log reader that keeps every line, and the
// transform of a document under a code, as the server would send it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "kit/config/QuorvaneAppSettingUtils.h"

namespace config_test {

class LogLines {
public:
    LogLines() {
        id_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogLines() { engine::Log::RemoveSink(id_); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    int Count(engine::LogLevel level) const {
        int n = 0;
        for (const auto& line : lines) n += line.level == level;
        return n;
    }
    bool Mentions(std::string_view text) const {
        for (const auto& line : lines)
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
    void Clear() { lines.clear(); }

    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

private:
    int id_ = 0;
};

inline std::string Transformed(std::string_view document, std::string_view code) {
    return QuorvaneFoundation::Config::QuorvaneAppSettingUtils::XorEncodeString(document, code).value();
}

}  // namespace config_test

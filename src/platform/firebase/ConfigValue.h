#pragma once
// One remote-configuration value as the service hands it out: text, read as
// the asked-for type by the service's own rules. A text that does not read
// as the type gives false, 0 or 0.0.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::firebase {

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    const std::string& StringValue() const { return text_; }
    // "1", "true", "t", "yes", "y" and "on", in any case, are true.
    bool BooleanValue() const;
    std::int64_t LongValue() const;
    double DoubleValue() const;
    ValueSource Source() const { return source_; }

    // The same readings of any text, for readers that keep the text elsewhere.
    static bool ReadBoolean(std::string_view text);
    static std::int64_t ReadLong(std::string_view text);
    static double ReadDouble(std::string_view text);

private:
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

}  // namespace platform::firebase

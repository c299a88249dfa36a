#pragma once
// Writes JSON values into a line that is being built, byte for byte as
// nlohmann's compact dump writes them (so the events file reads the same as
// it always has), without building a document first: appending to a string
// whose capacity is kept allocates nothing.
//
// Text that is not valid UTF-8 gets U+FFFD for each broken sequence instead
// of failing the line; a number that is not finite is written as null.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::standin::JsonLine {

void AppendString(std::string& out, std::string_view text);
void AppendValue(std::string& out, std::string_view text);
void AppendValue(std::string& out, std::int64_t number);
void AppendValue(std::string& out, double number);

}  // namespace platform::standin::JsonLine

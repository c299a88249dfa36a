#pragma once
// One analytics event parameter: a name with a text, 64-bit integer or 64-bit
// float value. The kind is part of the contract with the reports, so each
// constructor fixes it; a plain int is taken as an integer, never a float.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace platform::firebase {

struct Parameter {
    using Value = std::variant<std::string, std::int64_t, double>;

    Parameter(std::string name, std::string_view text) : Name(std::move(name)), value(std::string(text)) {}
    Parameter(std::string name, const char* text) : Name(std::move(name)), value(std::string(text)) {}
    Parameter(std::string name, std::string text) : Name(std::move(name)), value(std::move(text)) {}
    Parameter(std::string name, int number) : Name(std::move(name)), value(std::int64_t{number}) {}
    Parameter(std::string name, std::int64_t number) : Name(std::move(name)), value(number) {}
    Parameter(std::string name, double number) : Name(std::move(name)), value(number) {}

    std::string Name;
    Value value;

    friend bool operator==(const Parameter&, const Parameter&) = default;
};

}  // namespace platform::firebase

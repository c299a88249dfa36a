#pragma once
// One analytics event parameter: a name with a text, 64-bit integer or 64-bit
// float value. The kind is part of the contract with the reports, so each
// constructor fixes it; a plain int is taken as an integer, never a float.
//
// Names are the reports' own constants, so they must be string literals
// (`ParameterName` only converts from a constant): a parameter refers to its
// name instead of copying it, an event held back until start-up keeps the
// same literal, and sending one allocates nothing for the name.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace platform::firebase {

struct ParameterName {
    consteval ParameterName(const char* name) : text(name) {}
    std::string_view text;
};

struct Parameter {
    using Value = std::variant<std::string, std::int64_t, double>;

    Parameter(ParameterName name, std::string_view text) : Name(name.text), value(std::string(text)) {}
    Parameter(ParameterName name, const char* text) : Name(name.text), value(std::string(text)) {}
    Parameter(ParameterName name, std::string text) : Name(name.text), value(std::move(text)) {}
    Parameter(ParameterName name, int number) : Name(name.text), value(std::int64_t{number}) {}
    Parameter(ParameterName name, std::int64_t number) : Name(name.text), value(number) {}
    Parameter(ParameterName name, double number) : Name(name.text), value(number) {}

    std::string_view Name;
    Value value;

    friend bool operator==(const Parameter&, const Parameter&) = default;
};

}  // namespace platform::firebase

/*
 * Checks the members of one vendor's section and writes the acceptable ones into variables that
 * already hold their defaults. The Read methods look a member up through Find, leave the variable
 * alone when it is absent, and report a bad value through Fault, again without changing the
 * variable. Find also remembers each name asked for, so ReportUnknown has to run after the last
 * read, or it would complain about settings not yet reached.
 */
#include "platform/standin/SandboxSection.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "platform/standin/Sandbox.h"

namespace platform::standin {

using Json = nlohmann::json;

namespace {

std::string Shown(const Json& value) { return engine::JsonDocument::Excerpt(value); }

}  // namespace

// members_ is null when the sandbox has no section for the vendor; Find then reports each member
// as absent, and the defaults stand without an error line.
SandboxSection::SandboxSection(const Sandbox& sandbox, std::string_view vendor)
    : origin_(sandbox.origin()), vendor_(vendor), members_(sandbox.Section(vendor)) {}

const Json* SandboxSection::Find(std::string_view member) {
    // The name is noted before the lookup, so a setting missing from the section still appears in
    // ReportUnknown's list of known names.
    known_.emplace_back(member);
    if (!members_) return nullptr;
    auto it = members_->find(member);
    return it == members_->end() ? nullptr : &*it;
}

// Only writes the message: `keeping` is the text shown for the value in use, and leaving that
// value unchanged is up to the caller.
void SandboxSection::Fault(std::string_view member, std::string_view expected, const Json& got,
                           std::string_view keeping) const {
    engine::Log::Errorf("{}: {}.{} must be {}, not {}; using {}", origin_, vendor_, member, expected, Shown(got),
                        keeping);
}

void SandboxSection::Read(std::string_view member, bool& value) {
    const Json* got = Find(member);
    if (!got) return;
    // There is no conversion from other types, so 1 or "true" in quotes is a fault and the old
    // value stays.
    if (got->is_boolean()) value = got->get<bool>();
    else Fault(member, "true or false", *got, value ? "true" : "false");
}

void SandboxSection::Read(std::string_view member, std::string& value) {
    const Json* got = Find(member);
    if (!got) return;
    if (got->is_string()) value = got->get<std::string>();
    else Fault(member, "a text", *got, Json(value).dump());
}

void SandboxSection::Read(std::string_view member, std::int64_t& value) {
    const Json* got = Find(member);
    if (!got) return;
    // The library keeps non-negative integers as unsigned, so 9223372036854775808, one past
    // INT64_MAX, would turn negative if read as signed without this test. A value written as 3.0
    // is a floating-point number and is refused too.
    bool fits = got->is_number_integer() &&
                (!got->is_number_unsigned() ||
                 got->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX));
    if (fits) value = got->get<std::int64_t>();
    else Fault(member, "a whole number", *got, std::to_string(value));
}

// Both bounds are included: for 1 to 10000, the value 10000 is stored, while 0 is reported and
// leaves `value` as it was.
void SandboxSection::ReadWhole(std::string_view member, std::int64_t& value, std::int64_t low, std::int64_t high) {
    const Json* got = Find(member);
    if (!got) return;
    // Non-negative numbers parse as unsigned: past INT64_MAX they are out of any range here.
    const bool whole = got->is_number_integer() &&
                       (!got->is_number_unsigned() ||
                        got->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX));
    // The 0 only fills in for something that is not a usable whole number; `whole` is tested again
    // below, so it is not stored even when the range contains 0.
    const std::int64_t read = whole ? got->get<std::int64_t>() : 0;
    if (whole && read >= low && read <= high) value = read;
    else Fault(member, fmt::format("a whole number from {} to {}", low, high), *got, std::to_string(value));
}

void SandboxSection::Read(std::string_view member, double& value) {
    const Json* got = Find(member);
    if (!got) return;
    // Integers count as numbers here, so 2 is read as 2.0.
    if (got->is_number() && std::isfinite(got->get<double>())) value = got->get<double>();
    else Fault(member, "a number", *got, fmt::format("{}", value));
}

void SandboxSection::ReadSeconds(std::string_view member, double& value) {
    const Json* got = Find(member);
    if (!got) return;
    if (got->is_number() && std::isfinite(got->get<double>()) && got->get<double>() >= 0) value = got->get<double>();
    else Fault(member, "a number of seconds from 0", *got, fmt::format("{}", value));
}

void SandboxSection::ReadFraction(std::string_view member, double& value) {
    const Json* got = Find(member);
    if (!got) return;
    // No separate test for finite numbers is needed: NaN fails both comparisons, and infinity
    // fails one of them.
    if (got->is_number() && got->get<double>() >= 0 && got->get<double>() <= 1) value = got->get<double>();
    else Fault(member, "a number from 0 to 1", *got, fmt::format("{}", value));
}

// Appends the position in `names` of each entry, in list order and with repeats kept. With names
// a, b, c, the list ["c", "a"] appends 2 and 0, and an empty list succeeds with nothing appended.
// After false, `indices` may hold the entries that came before the bad one, so the caller must not
// use it.
bool SandboxSection::ChooseEach(std::string_view member, const Json& got, const std::vector<std::string_view>& names,
                                std::vector<int>& indices) const {
    const std::string expected = fmt::format("a list of \"{}\"", fmt::join(names, "\", \""));
    if (!got.is_array()) {
        Fault(member, expected, got, "its default");
        return false;
    }
    for (const Json& entry : got) {
        // The type is tested first because reading a number or an object as a string would throw.
        auto it = entry.is_string() ? std::find(names.begin(), names.end(), entry.get<std::string>()) : names.end();
        if (it == names.end()) {
            Fault(member, expected, got, "its default");
            return false;
        }
        indices.push_back(static_cast<int>(it - names.begin()));
    }
    return true;
}

// An empty optional means "never", which differs from an absent member: the first clears the
// value, the second leaves it alone. A fault also keeps the present value, shown as "never" when
// it is empty.
void SandboxSection::ReadSecondsOrNever(std::string_view member, std::optional<double>& value) {
    const Json* got = Find(member);
    if (!got) return;
    if (got->is_string() && got->get<std::string>() == "never") value.reset();
    else if (got->is_number() && std::isfinite(got->get<double>()) && got->get<double>() >= 0) value = got->get<double>();
    else Fault(member, "a number of seconds from 0 or \"never\"", *got, value ? fmt::format("{}", *value) : "\"never\"");
}

// Returns the position in `names`, or -1 after reporting a fault, so the caller must test the
// result before using it as an index. With names restart, cancelled, failed, the text "failed"
// gives 2.
int SandboxSection::Choose(std::string_view member, const Json& got, const std::vector<std::string_view>& names,
                           std::string_view keeping) const {
    if (got.is_string()) {
        auto it = std::find(names.begin(), names.end(), got.get<std::string>());
        if (it != names.end()) return static_cast<int>(it - names.begin());
    }
    Fault(member, fmt::format("one of \"{}\"", fmt::join(names, "\", \"")), got, fmt::format("\"{}\"", keeping));
    return -1;
}

void SandboxSection::ReportUnknown() const {
    if (!members_) return;
    for (const auto& [member, value] : members_->items()) {
        // The match is exact, including case, so a misspelt setting is reported here rather than
        // silently leaving its default in force.
        if (std::find(known_.begin(), known_.end(), member) != known_.end()) continue;
        engine::Log::Errorf("{}: {} has no setting \"{}\"; it is ignored (known: {})", origin_, vendor_, member,
                            fmt::join(known_, ", "));
    }
}

}  // namespace platform::standin

#pragma once
// Reads one vendor's section of the sandbox into that vendor's settings.
// Each Read leaves `value` (the default) alone when the member is absent,
// and also when it has the wrong type or range, which costs one error line
// naming the document and the member:
//
//   sandbox.json: firebase.fetch_latency must be a number of seconds from 0, not "slow"; using 0.4
//
// After its last Read the vendor calls ReportUnknown, so a misspelt member
// is named instead of silently doing nothing.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform::standin {

class Sandbox;

class SandboxSection {
public:
    // No members: every Read keeps its default.
    SandboxSection(const Sandbox& sandbox, std::string_view vendor);

    void Read(std::string_view member, bool& value);
    void Read(std::string_view member, std::string& value);
    void Read(std::string_view member, std::int64_t& value);
    // A whole number from `low` to `high` (a count).
    void ReadWhole(std::string_view member, std::int64_t& value, std::int64_t low, std::int64_t high);
    // Any finite number.
    void Read(std::string_view member, double& value);
    // A finite number of seconds from 0.
    void ReadSeconds(std::string_view member, double& value);
    // A share from 0 to 1 (a fill rate).
    void ReadFraction(std::string_view member, double& value);
    // The same, or the text "never", which gives no value.
    void ReadSecondsOrNever(std::string_view member, std::optional<double>& value);
    // A text from a fixed list of names.
    template <typename Enum>
    void ReadChoice(std::string_view member, Enum& value,
                    std::initializer_list<std::pair<std::string_view, Enum>> choices);

    // A list of texts from a fixed list of names (a script of outcomes). A
    // list with one bad entry is refused whole, so a script never runs with
    // a step missing.
    template <typename Enum>
    void ReadChoiceList(std::string_view member, std::vector<Enum>& values,
                        std::initializer_list<std::pair<std::string_view, Enum>> choices);

    void ReportUnknown() const;

    const std::string& vendor() const { return vendor_; }

private:
    // The member to read, or null when absent; notes it as known.
    const nlohmann::json* Find(std::string_view member);
    void Fault(std::string_view member, std::string_view expected, const nlohmann::json& got,
               std::string_view keeping) const;
    // Index of `text` in `names`, or -1 after reporting the fault.
    int Choose(std::string_view member, const nlohmann::json& got, const std::vector<std::string_view>& names,
               std::string_view keeping) const;
    // The index of each entry of the list `got`; false after reporting a fault.
    bool ChooseEach(std::string_view member, const nlohmann::json& got, const std::vector<std::string_view>& names,
                    std::vector<int>& indices) const;

    std::string origin_;
    std::string vendor_;
    const nlohmann::json* members_ = nullptr;
    std::vector<std::string> known_;
};

template <typename Enum>
void SandboxSection::ReadChoice(std::string_view member, Enum& value,
                                std::initializer_list<std::pair<std::string_view, Enum>> choices) {
    const nlohmann::json* got = Find(member);
    if (!got) return;
    std::vector<std::string_view> names;
    std::string_view keeping = "its default";
    for (const auto& [name, choice] : choices) {
        names.push_back(name);
        if (choice == value) keeping = name;
    }
    int index = Choose(member, *got, names, keeping);
    if (index >= 0) value = (choices.begin() + index)->second;
}

template <typename Enum>
void SandboxSection::ReadChoiceList(std::string_view member, std::vector<Enum>& values,
                                    std::initializer_list<std::pair<std::string_view, Enum>> choices) {
    const nlohmann::json* got = Find(member);
    if (!got) return;
    std::vector<std::string_view> names;
    for (const auto& choice : choices) names.push_back(choice.first);
    std::vector<int> indices;
    if (!ChooseEach(member, *got, names, indices)) return;
    values.clear();
    for (int index : indices) values.push_back((choices.begin() + index)->second);
}

}  // namespace platform::standin

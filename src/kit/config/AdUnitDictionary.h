#pragma once
// A table from placement name to advert unit id, in the order the entries
// were added. Keys are unique: a second entry under a taken key is refused,
// so the first one stays.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace QuorvaneFoundation::Config {

class AdUnitDictionary {
public:
    using Entry = std::pair<std::string, std::string>;

    // False (and nothing changes) when the key is taken.
    bool Add(std::string placement, std::string adUnitId);
    // Null when the placement has no entry.
    const std::string* Find(std::string_view placement) const;
    bool ContainsKey(std::string_view placement) const { return Find(placement) != nullptr; }

    std::size_t Count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    friend bool operator==(const AdUnitDictionary&, const AdUnitDictionary&) = default;

private:
    // A handful of placements: a linear search beats a map here.
    std::vector<Entry> entries_;
};

}  // namespace QuorvaneFoundation::Config

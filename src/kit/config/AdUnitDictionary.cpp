/*
 * Stores and looks up entries by scanning them from the front; Add calls ContainsKey before moving
 * either string, so a refused call leaves the table unchanged.
 */
#include "kit/config/AdUnitDictionary.h"

namespace QuorvaneFoundation::Config {

bool AdUnitDictionary::Add(std::string placement, std::string adUnitId) {
    if (ContainsKey(placement)) return false;
    entries_.emplace_back(std::move(placement), std::move(adUnitId));
    return true;
}

const std::string* AdUnitDictionary::Find(std::string_view placement) const {
    for (const Entry& entry : entries_)
        if (entry.first == placement) return &entry.second;
    return nullptr;
}

}  // namespace QuorvaneFoundation::Config

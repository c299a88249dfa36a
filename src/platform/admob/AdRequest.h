#pragma once
// What an advert load asks for. The stand-in records the extras of every
// request, so tests and the trace can see the "collapsible" extra.

#include <map>
#include <string>

namespace platform::admob {

struct AdRequest {
    std::map<std::string, std::string> Extras;

    // The extra's value, or empty when it is absent.
    std::string Extra(const std::string& key) const {
        auto it = Extras.find(key);
        return it == Extras.end() ? std::string() : it->second;
    }
    bool HasExtra(const std::string& key) const { return Extras.count(key) != 0; }
};

}  // namespace platform::admob

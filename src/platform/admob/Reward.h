#pragma once
// What a rewarded advert grants when watched long enough.

#include <string>

namespace platform::admob {

struct Reward {
    std::string Type = "reward";
    double Amount = 1;
};

}  // namespace platform::admob

#pragma once
// What a paid notification reports: the value in micro-units of the currency.

#include <cstdint>
#include <string>

namespace platform::admob {

struct AdValue {
    std::int64_t Value = 0;  // micro-units: 1,500 is 0.0015
    std::string CurrencyCode;
};

}  // namespace platform::admob

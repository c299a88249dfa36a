#pragma once
// One paid impression as the attribution service files it: where it was
// measured ("admob_sdk", "ironsource_sdk"), what it earned, and, when the
// source knows them, the network, unit and placement that showed it.

#include <string>

namespace platform::adjust {

struct AdjustAdRevenue {
    explicit AdjustAdRevenue(std::string sourceName) : source(std::move(sourceName)) {}

    void SetRevenue(double amount, std::string currencyCode) {
        revenue = amount;
        currency = std::move(currencyCode);
    }

    std::string source;
    double revenue = 0;
    std::string currency;
    // Empty when the source does not say.
    std::string adRevenueNetwork;
    std::string adRevenueUnit;
    std::string adRevenuePlacement;
};

}  // namespace platform::adjust

#pragma once
// The soak report's chart: revenue per game-minute above, fill rate per
// game-minute below, on one shared time axis, drawn as SVG with GNU libplot.
//
//   std::string error;
//   if (!SoakChart::Write("soak.svg", stats.minutes(), error)) std::cerr << error << '\n';

#include <filesystem>
#include <string>
#include <vector>

#include "tools/soak/SoakStats.h"

class SoakChart {
public:
    static bool Write(const std::filesystem::path& file, const std::vector<SoakStats::Minute>& minutes,
                      std::string& error);
};

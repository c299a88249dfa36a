#pragma once
// Writes a soak's report into a folder (made if missing):
//   soak.json  every figure, for machines
//   soak.md    the same for a person: the verdict, the run, the player, one
//              table per network and format, retries, revenue sinks and the
//              invariants with the trace around each violation
//   soak.csv   one row per game-minute: impressions, revenue, requests,
//              fills, fill rate and loads in flight at the minute's end
//   soak.svg   revenue and fill rate over time (SoakChart)
//
//   std::string error;
//   if (!SoakReport::Write(dir, summary, stats, bot.counts(), error)) ...

#include <filesystem>
#include <string>

#include "engine/Trace.h"
#include "tools/soak/SoakBot.h"
#include "tools/soak/SoakStats.h"
#include "tools/soak/SoakSummary.h"

class SoakReport {
public:
    static bool Write(const std::filesystem::path& dir, const SoakSummary& summary, const SoakStats& stats,
                      const SoakBot::Counts& counts, std::string& error);

    static engine::Trace::Json ToJson(const SoakSummary& summary, const SoakStats& stats,
                                      const SoakBot::Counts& counts);
    static std::string ToMarkdown(const SoakSummary& summary, const SoakStats& stats,
                                  const SoakBot::Counts& counts);
    static std::string ToCsv(const SoakStats& stats);
};

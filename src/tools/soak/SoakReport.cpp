/*
 * Turns a finished soak into a folder holding a JSON, a Markdown and a CSV file plus the chart.
 * Each To function builds its whole text or value in memory from the summary, the statistics and
 * the player's counts, without touching the disk; Write makes the folder, draws the chart and
 * stores the three texts. JSON and Markdown draw on the same figures, so a change to one usually
 * needs its match in the other. The CSV and the chart use only the per-minute statistics.
 */
#include "tools/soak/SoakReport.h"

#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "tools/soak/SoakChart.h"

namespace {

using Json = engine::Trace::Json;

// Figures per game-hour over the game time played.
double PerHour(double value, const SoakSummary& summary) {
    // 90 impressions in 1800 game seconds give 180 per hour. A run without game time gives 0
    // instead of dividing by zero.
    return summary.gameSeconds > 0 ? value * 3600.0 / summary.gameSeconds : 0.0;
}

// Four first retries and one second retry read "1: 4, 2: 1"; with none, a dash keeps the table
// cell from being empty.
std::string Retries(const SoakStats::Slot& slot) {
    std::string text;
    for (const auto& [attempt, count] : slot.retriesByAttempt)
        text += fmt::format("{}{}: {}", text.empty() ? "" : ", ", attempt, count);
    return text.empty() ? "-" : text;
}

// Markdown table cells must not break the row.
std::string Cell(std::string text) {
    // Characters are replaced one for one, so "a|b" becomes "a b" and the text keeps its length.
    for (char& c : text)
        if (c == '|' || c == '\n') c = ' ';
    return text;
}

bool WriteText(const std::filesystem::path& file, const std::string& text, std::string& error) {
    // Binary mode keeps line ends exactly as built, and truncation replaces the report of an
    // earlier run.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing comes before the check because buffered text may only reach the disk here. A failed
    // open also leaves the stream in a failed state, so one test covers opening, writing and
    // closing.
    out.close();
    if (!out) {
        error = fmt::format("{}: cannot be written", file.string());
        return false;
    }
    return true;
}

}  // namespace

// Keys are written out by hand, independent of the member names, so renaming a member leaves the
// format alone while changing a key breaks whoever reads it.
Json SoakReport::ToJson(const SoakSummary& summary, const SoakStats& stats, const SoakBot::Counts& counts) {
    Json run = {{"passed", summary.Passed()},
                {"interrupted", summary.interrupted},
                {"minutes_asked", summary.minutesAsked},
                {"game_seconds", summary.gameSeconds},
                {"real_seconds", summary.realSeconds},
                {"speed_up", summary.SpeedUp()},
                {"cpu_seconds", summary.cpuSeconds},
                {"cpu_speed_up", summary.CpuSpeedUp()},
                {"seed", summary.seed},
                {"sandbox", summary.sandbox},
                {"resident_kb_start", summary.residentStartKb},
                {"resident_kb_end", summary.residentEndKb},
                {"resident_kb_baseline", summary.residentBaselineKb},
                {"resident_kb_peak", summary.residentPeakKb}};
    // Mixes two sources: counts holds what the bot did, stats what was observed of the game, such
    // as levels and granted rewards. Pressed reward buttons and granted rewards can therefore
    // differ, for instance after an advert closed early.
    Json player = {{"decisions", counts.decisions},
                   {"levels_started", stats.levelsStarted()},
                   {"levels_ended", stats.levelsEnded()},
                   {"vehicle_taps", counts.vehicleTaps},
                   {"mistaken_taps", counts.mistakes},
                   {"button_presses", counts.buttonPresses},
                   {"reward_buttons_pressed", counts.rewardButtonPresses},
                   {"rewards_granted", stats.rewardsGranted()},
                   {"adverts_closed", counts.advertsClosed},
                   {"adverts_closed_before_reward", counts.earlyCloses},
                   {"app_pauses", counts.pauses},
                   {"seconds_away", counts.secondsAway},
                   {"network_outages", counts.outages},
                   {"seconds_offline", counts.secondsOffline},
                   {"stalls", counts.stalls}};
    // Started as an explicit array, so a run without any slot writes an empty list and not null.
    // The same goes for the invariants and minutes below.
    Json networks = Json::array();
    for (const auto& [key, slot] : stats.slots()) {
        // JSON object keys are strings, so attempt numbers are converted; a slot without retries
        // writes an empty object.
        Json retries = Json::object();
        for (const auto& [attempt, count] : slot.retriesByAttempt) retries[std::to_string(attempt)] = count;
        // The fill rate stays a fraction here, while the Markdown table multiplies it by 100: 0.85
        // there reads 85.0%. Load failures and closes appear only in this form, not in the table.
        networks.push_back({{"network", key.first},
                            {"format", key.second},
                            {"requests", slot.requests},
                            {"fills", slot.fills},
                            {"load_failures", slot.loadFailures},
                            {"fill_rate", slot.FillRate()},
                            {"mean_fill_seconds", slot.MeanFillSeconds()},
                            {"p95_fill_seconds", slot.P95FillSeconds()},
                            {"retries_by_attempt", retries},
                            {"watchdog_reloads", slot.watchdogReloads},
                            {"shows", slot.shows},
                            {"shows_unavailable", slot.showsUnavailable},
                            {"show_failures", slot.showFailures},
                            {"closes", slot.closes},
                            {"rewards", slot.rewards},
                            {"impressions", slot.impressions},
                            {"revenue", slot.revenue},
                            {"impressions_per_hour", PerHour(double(slot.impressions), summary)},
                            {"revenue_per_hour", PerHour(slot.revenue, summary)}});
    }
    // Analytics and attribution totals stand side by side and are not merged, so a difference
    // between them stays visible. The hourly rates are taken from the analytics side.
    Json sinks = {{"analytics_impressions", stats.impressions()},
                  {"analytics_revenue", stats.revenue()},
                  {"attribution_records", stats.attributionRecords()},
                  {"attribution_revenue", stats.attributionRevenue()},
                  {"impressions_per_hour", PerHour(double(stats.impressions()), summary)},
                  {"revenue_per_hour", PerHour(stats.revenue(), summary)}};
    Json invariants = Json::array();
    for (const SoakSummary::Invariant& i : summary.invariants)
        invariants.push_back({{"name", i.name},
                              {"rule", i.rule},
                              {"checks", i.checks},
                              {"violations", i.violations},
                              {"details", i.details}});
    // Entries carry no minute number: the position in the array is the minute, counted from 0, so
    // none may be skipped.
    Json minutes = Json::array();
    for (const SoakStats::Minute& m : stats.minutes())
        minutes.push_back({{"impressions", m.impressions},
                           {"revenue", m.revenue},
                           {"requests", m.requests},
                           {"fills", m.fills},
                           {"in_flight", m.inFlight}});
    // The sinks go out under the key "revenue", beside the per-network revenue inside "networks".
    return {{"run", run},
            {"player", player},
            {"networks", networks},
            {"revenue", sinks},
            {"invariants", invariants},
            {"invariants_note", summary.invariantsNote},
            {"log", {{"warnings", stats.warnings()}, {"errors", stats.errors()}, {"first_errors", stats.firstErrors()}}},
            {"minutes", minutes}};
}

// Appends section by section to one string. Blank lines between blocks matter, since Markdown
// needs them to end a list or a table before the next heading or paragraph.
std::string SoakReport::ToMarkdown(const SoakSummary& summary, const SoakStats& stats,
                                   const SoakBot::Counts& counts) {
    std::string md = "# Soak report\n\n";
    // The verdict and the interruption are separate: a run cut short can still read PASSED, with
    // the note that only the part that ran is covered.
    md += fmt::format("**{}**{}: {} invariant violation(s).\n\n", summary.Passed() ? "PASSED" : "FAILED",
                      summary.interrupted ? " (interrupted: the report covers what ran)" : "",
                      summary.Violations());
    md += "## The run\n\n";
    // Game time is kept in seconds and shown in minutes, so 5400 s reads 90.0 min.
    md += fmt::format("- Game time: {:.1f} min of {:.1f} asked, in {:.1f} s of real time ({:.0f}x real time)\n",
                      summary.gameSeconds / 60.0, summary.minutesAsked, summary.realSeconds, summary.SpeedUp());
    md += fmt::format("- Processor time: {:.1f} s ({:.0f}x real time per second of processor time)\n",
                      summary.cpuSeconds, summary.CpuSpeedUp());
    md += fmt::format("- Seed {}; sandbox {}\n", summary.seed,
                      summary.sandbox.empty() ? "none (healthy defaults)" : summary.sandbox);
    // Growth is measured from the warmed-up figure, not from the start, so loading at start-up
    // does not count as growth. The sign is always printed: 50000 kB warmed up and 51200 kB at the
    // end read "+1200 kB".
    md += fmt::format("- Resident memory: {} kB at the start, {} kB once warmed up, {} kB at the end ({:+} kB over "
                      "the warmed-up figure), {} kB at the highest sample\n",
                      summary.residentStartKb, summary.residentBaselineKb, summary.residentEndKb,
                      summary.residentEndKb - summary.residentBaselineKb, summary.residentPeakKb);
    md += fmt::format("- Log: {} warnings, {} errors\n\n", stats.warnings(), stats.errors());

    md += "## The player\n\n";
    md += fmt::format("- Levels started {}, ended {}; {} vehicle taps ({} at random), {} button presses\n",
                      stats.levelsStarted(), stats.levelsEnded(), counts.vehicleTaps, counts.mistakes,
                      counts.buttonPresses);
    md += fmt::format("- Rewarded buttons pressed {}, rewards granted {}\n", counts.rewardButtonPresses,
                      stats.rewardsGranted());
    md += fmt::format("- Adverts closed {} ({} rewarded ones before their reward)\n", counts.advertsClosed,
                      counts.earlyCloses);
    md += fmt::format("- App sent to the background {} times ({:.0f} s away); network lost {} times ({:.0f} s "
                      "offline); stalls {}\n\n",
                      counts.pauses, counts.secondsAway, counts.outages, counts.secondsOffline, counts.stalls);

    md += "## Per network and format\n\n";
    // Heading, alignment row and row format each have 17 columns. A column added to one must be
    // added to all three, in the same place, or the table falls apart.
    md += "| Network | Format | Requests | Fills | Fill rate | Mean fill s | p95 fill s | Retries by attempt | "
          "Watchdog reloads | Shows | Unavailable | Show failures | Rewards | Impressions | Revenue | Impr./h | "
          "Revenue/h |\n";
    md += "|---|---|---:|---:|---:|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const auto& [key, slot] : stats.slots()) {
        // An empty network name becomes a dash. Only the names pass through Cell, as the other
        // columns are numbers or the text Retries builds from numbers.
        md += fmt::format(
            "| {} | {} | {} | {} | {:.1f}% | {:.2f} | {:.2f} | {} | {} | {} | {} | {} | {} | {} | {:.4f} | {:.1f} | "
            "{:.4f} |\n",
            Cell(key.first.empty() ? "-" : key.first), Cell(key.second), slot.requests, slot.fills,
            100.0 * slot.FillRate(), slot.MeanFillSeconds(), slot.P95FillSeconds(), Retries(slot),
            slot.watchdogReloads, slot.shows, slot.showsUnavailable, slot.showFailures, slot.rewards,
            slot.impressions, slot.revenue, PerHour(double(slot.impressions), summary), PerHour(slot.revenue, summary));
    }
    md += "\n## Revenue sinks\n\n";
    md += fmt::format("- Analytics \"ad_impression\": {} events, {:.4f} revenue ({:.1f} impressions and {:.4f} "
                      "per game-hour)\n",
                      stats.impressions(), stats.revenue(), PerHour(double(stats.impressions()), summary),
                      PerHour(stats.revenue(), summary));
    md += fmt::format("- Attribution ad-revenue records: {}, {:.4f} revenue\n\n", stats.attributionRecords(),
                      stats.attributionRevenue());

    md += "## Invariants\n\n";
    // Note and table are independent: either, both or neither may follow the heading.
    if (!summary.invariantsNote.empty()) md += summary.invariantsNote + "\n\n";
    if (!summary.invariants.empty()) {
        md += "| Invariant | Rule | Checks | Result | Violations |\n|---|---|---:|---|---:|\n";
        for (const SoakSummary::Invariant& i : summary.invariants)
            md += fmt::format("| {} | {} | {} | {} | {} |\n", Cell(i.name), Cell(i.rule), i.checks,
                              i.violations ? "FAILED" : "held", i.violations);
        // A second pass, because the details of an invariant are blocks of their own and would cut
        // the table short if written between its rows.
        for (const SoakSummary::Invariant& i : summary.invariants) {
            if (i.details.empty()) continue;
            md += fmt::format("\n### {}\n", i.name);
            // The fence keeps line breaks and table bars in a detail as they are, so Cell is not
            // needed here.
            for (const std::string& d : i.details) md += "\n```\n" + d + "\n```\n";
        }
    }
    if (!stats.firstErrors().empty()) {
        md += "\n## First errors logged\n\n";
        // Cell flattens line breaks, so an error of several lines stays one list item.
        for (const std::string& e : stats.firstErrors()) md += "- " + Cell(e) + "\n";
    }
    // The link is relative: it works only while the chart lies beside this file under the name
    // Write gives it.
    md += "\n![Revenue and fill rate per game-minute](soak.svg)\n";
    return md;
}

// The order of the headings has to match the order of the values in the row format below.
std::string SoakReport::ToCsv(const SoakStats& stats) {
    std::string csv = "minute,impressions,revenue,requests,fills,fill_rate,in_flight\n";
    // Minutes are numbered from 0 by their position, as in the JSON array.
    std::size_t minute = 0;
    for (const SoakStats::Minute& m : stats.minutes()) {
        // A minute without requests leaves the field empty, not 0, just as the chart breaks its
        // line there. Such a row can read "3,0,0.000000,0,0,,2".
        const std::string fill = m.requests ? fmt::format("{:.4f}", double(m.fills) / double(m.requests)) : "";
        csv += fmt::format("{},{},{:.6f},{},{},{},{}\n", minute++, m.impressions, m.revenue, m.requests, m.fills, fill,
                           m.inFlight);
    }
    return csv;
}

// Returns true only when the chart and all three texts were written. On false, error names the
// problem, and files written before it stay in the folder.
bool SoakReport::Write(const std::filesystem::path& dir, const SoakSummary& summary, const SoakStats& stats,
                       const SoakBot::Counts& counts, std::string& error) {
    std::error_code ec;
    // The error-code form reports failure without throwing, and a folder that already exists is
    // not an error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = fmt::format("{}: the report folder cannot be made ({})", dir.string(), ec.message());
        return false;
    }
    // The chart is a figure among others: a failure there costs it alone.
    std::string chartError;
    // The outcome is held back in its own variables until the texts are stored, so a failed chart
    // does not stop them.
    const bool chart = SoakChart::Write(dir / "soak.svg", stats.minutes(), chartError);
    // A text that cannot be written ends the work: if this one fails, the Markdown and CSV are not
    // attempted, and its message is reported even if the chart failed too.
    if (!WriteText(dir / "soak.json", ToJson(summary, stats, counts).dump(2) + "\n", error)) return false;
    if (!WriteText(dir / "soak.md", ToMarkdown(summary, stats, counts), error)) return false;
    if (!WriteText(dir / "soak.csv", ToCsv(stats), error)) return false;
    // Reached with all three texts on disk; the result is still false, so the caller learns that
    // the picture the Markdown links to could not be drawn properly.
    if (!chart) {
        error = chartError;
        return false;
    }
    return true;
}

/*
 * Draws a soak's minutes as two stacked panels on one SVG page. Write opens the file and splits
 * the minutes into a revenue and a fill series; DrawPanel scales each into its panel's rectangle
 * and passes the points to the plotter's Series. Both panels share their left and right edges and
 * the minute count, so a minute stands at the same x in each. The plotter borrows the open file,
 * so it has to be gone before the file is closed.
 */
#include "tools/soak/SoakChart.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include <fmt/format.h>
#include <plot.h>

namespace {

// The drawing space, in libplot's user units; the page has the same 5:3 shape.
constexpr double kWidth = 1000, kHeight = 600;
constexpr const char* kPageSize = "a4,xsize=25cm,ysize=15cm";
constexpr double kLeft = 90, kRight = 960;

struct Panel {
    double bottom, top;
    const char* title;
    const char* colour;
};
// The gap between 270 and 340 holds this panel's tick labels and the title of the panel below.
constexpr Panel kRevenuePanel{340, 550, "Revenue per game-minute (USD)", "#1f77b4"};
constexpr Panel kFillPanel{60, 270, "Fill rate per game-minute", "#d62728"};

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// One libplot SVG plotter over an open file; closes the page when it goes.
class SvgPlotter {
public:
    explicit SvgPlotter(std::FILE* out) : params_(pl_newplparams()) {
        // libplot takes parameter values as a plain void pointer, hence the casts.
        pl_setplparam(params_, "PAGESIZE", const_cast<char*>(kPageSize));
        pl_setplparam(params_, "BG_COLOR", const_cast<char*>("white"));
        plotter_ = pl_newpl_r("svg", nullptr, out, nullptr, params_);
        // A page that fails to open is dropped here, so ok() reports it and the destructor does
        // not close a page that never opened.
        if (plotter_ && pl_openpl_r(plotter_) < 0) {
            pl_deletepl_r(plotter_);
            plotter_ = nullptr;
        }
        if (!plotter_) return;
        // Sets up the user coordinates that the drawing calls below rely on.
        pl_fspace_r(plotter_, 0, 0, kWidth, kHeight);
        pl_erase_r(plotter_);
        pl_fontname_r(plotter_, "Helvetica");
    }
    ~SvgPlotter() {
        if (plotter_) {
            pl_closepl_r(plotter_);
            pl_deletepl_r(plotter_);
        }
        // The parameters exist even when no plotter could be made, so they are freed outside the
        // check.
        pl_deleteplparams(params_);
    }
    SvgPlotter(const SvgPlotter&) = delete;
    SvgPlotter& operator=(const SvgPlotter&) = delete;

    bool ok() const { return plotter_ != nullptr; }

    void Pen(const char* colour, double width) {
        pl_pencolorname_r(plotter_, colour);
        pl_flinewidth_r(plotter_, width);
    }
    void Line(double x0, double y0, double x1, double y1) { pl_fline_r(plotter_, x0, y0, x1, y1); }
    // x_align 'l', 'c' or 'r'; y_align 'b', 'c' or 't'.
    void Text(double x, double y, char xAlign, char yAlign, double size, const std::string& text) {
        pl_ffontsize_r(plotter_, size);
        pl_fmove_r(plotter_, x, y);
        pl_alabel_r(plotter_, xAlign, yAlign, text.c_str());
    }
    // A polyline through the points, broken where a point is missing.
    void Series(const std::vector<std::optional<std::pair<double, double>>>& points) {
        bool drawing = false;
        for (const auto& p : points) {
            if (!p) {
                // Ending the path here makes the next present point start with a move, so no line
                // crosses the gap.
                if (drawing) pl_endpath_r(plotter_);
                drawing = false;
                continue;
            }
            if (!drawing) pl_fmove_r(plotter_, p->first, p->second);
            else pl_fcont_r(plotter_, p->first, p->second);
            drawing = true;
        }
        if (drawing) pl_endpath_r(plotter_);
    }

private:
    plPlotterParams* params_;
    plPlotter* plotter_ = nullptr;
};

// A round upper bound for an axis: 1, 2 or 5 times a power of ten.
double NiceCeiling(double value) {
    // Written as a negation so that NaN is caught along with zero and negatives. The result stays
    // positive, which DrawPanel needs because it divides by it.
    if (!(value > 0)) return 1;
    // For 37 the power is 10, and 10 and 20 are too small, so the result is 50; for 0.3 the power
    // is 0.1 and the result 0.5.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if (value <= step * power) return step * power;
    // Covers rounding in the logarithm that leaves the value just above the last step.
    return 10 * power;
}

// Whole minutes between the time axis' ticks: at most about eight ticks.
double MinuteStep(double span) {
    // A span of 60 minutes would need 12 steps of 5, so it takes 10 and gets 6. Past the table's
    // reach, 20000 / 8 = 2500 is rounded up to 5000.
    for (double step : {1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 240.0, 480.0, 720.0, 1440.0})
        if (span / step <= 8) return step;
    return NiceCeiling(span / 8);
}

void DrawPanel(SvgPlotter& plot, const Panel& panel, double yMax, std::size_t minutes,
               const std::vector<std::optional<double>>& values, const char* format) {
    plot.Pen("#888888", 1);
    plot.Line(kLeft, panel.bottom, kRight, panel.bottom);
    plot.Line(kLeft, panel.bottom, kLeft, panel.top);
    plot.Pen("black", 1);
    plot.Text(kLeft, panel.top + 12, 'l', 'b', 16, panel.title);
    constexpr int kYTicks = 4;
    // Five labels from zero to yMax: 50 gives 0, 12.5, 25, 37.5 and 50. The lowest has no grid
    // line, as the axis is already there.
    for (int i = 0; i <= kYTicks; ++i) {
        const double y = panel.bottom + (panel.top - panel.bottom) * i / kYTicks;
        plot.Pen("#dddddd", 1);
        if (i > 0) plot.Line(kLeft, y, kRight, y);
        plot.Pen("black", 1);
        plot.Text(kLeft - 8, y, 'r', 'c', 12, fmt::format(fmt::runtime(format), yMax * i / kYTicks));
    }
    // At least one minute, so an empty run does not divide by zero.
    const double span = std::max<double>(1.0, double(minutes));
    for (double minute = 0; minute <= span + 1e-9; minute += MinuteStep(span)) {
        const double x = kLeft + (kRight - kLeft) * minute / span;
        plot.Line(x, panel.bottom, x, panel.bottom - 5);
        plot.Text(x, panel.bottom - 8, 'c', 't', 12, fmt::format("{:.0f}", minute));
    }
    std::vector<std::optional<std::pair<double, double>>> points;
    points.reserve(values.size());
    for (std::size_t m = 0; m < values.size(); ++m) {
        if (!values[m]) {
            // The empty entry becomes the break in the line that Series draws.
            points.emplace_back();
            continue;
        }
        // Each minute's value sits at the minute's middle.
        const double x = kLeft + (kRight - kLeft) * (double(m) + 0.5) / span;
        // Values above yMax are held at the panel's top edge. In the fill panel 0.75 lands at 60 +
        // 210 * 0.75 = 217.5.
        const double y = panel.bottom + (panel.top - panel.bottom) * std::min(1.0, *values[m] / yMax);
        points.emplace_back(std::pair{x, y});
    }
    plot.Pen(panel.colour, 2);
    plot.Series(points);
}

}  // namespace

bool SoakChart::Write(const std::filesystem::path& file, const std::vector<SoakStats::Minute>& minutes,
                      std::string& error) {
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "w"));
    if (!out) {
        error = fmt::format("{}: cannot be written", file.string());
        return false;
    }
    {
        // The inner scope destroys the plotter, and so closes the page, while the file is still
        // open and before its error flag is read.
        SvgPlotter plot(out.get());
        if (!plot.ok()) {
            error = fmt::format("{}: the plotting library could not start an SVG page", file.string());
            return false;
        }
        std::vector<std::optional<double>> revenue, fill;
        double top = 0;
        for (const SoakStats::Minute& m : minutes) {
            revenue.emplace_back(m.revenue);
            top = std::max(top, m.revenue);
            // A minute without a request has no fill rate: the line breaks there.
            if (m.requests > 0) fill.emplace_back(double(m.fills) / double(m.requests));
            else fill.emplace_back();
        }
        // The axis follows the highest minute; with no revenue at all NiceCeiling returns 1. The
        // fill axis is fixed at 1, as a share.
        DrawPanel(plot, kRevenuePanel, NiceCeiling(top), minutes.size(), revenue, "{:.3g}");
        DrawPanel(plot, kFillPanel, 1.0, minutes.size(), fill, "{:.2f}");
        plot.Pen("black", 1);
        plot.Text((kLeft + kRight) / 2, 12, 'c', 'b', 14, "game minutes");
    }
    if (std::ferror(out.get())) {
        error = fmt::format("{}: writing failed", file.string());
        return false;
    }
    return true;
}

/*
 * Turns chart values into an axis and bar geometry. chartAxis sets the top 13/12 above the largest
 * value and picks a rounded step through FindSteps and stepCandidates. chartHeight maps a value to
 * pixels on that scale, and layoutBars places the bars, their value texts and labels in plot
 * coordinates. groupedNumber and stepDecimals format the value texts and tick texts.
 */
#include "output/chart_scale.h"

#include <algorithm>
#include <cmath>

#include "platform/formats.h"

namespace output {

namespace {

// The exponent of x's leading digit, one lower below 1 (kept as the step search
// has always counted it; the search spans both ends' exponents anyway).
int exponentOf(double x) {
    const double magnitude = std::abs(x);
    const int e = int(std::trunc(std::log10(magnitude)));
    return magnitude >= 1 ? e : e - 1;
}

constexpr double barSpaceReserve = 60;
constexpr double maxBarWidth = 100;
constexpr double labelHeight = 29;
constexpr double valueTop = -16;
constexpr double valueHeight = 17;

}  // namespace

// Tries fewer intervals each round, from countA down to 1, so the window [range/countB, range/a]
// widens upward. It returns the first round that finds anything, and candidate order is kept.
// Example for range 108.33 with 12 and 12: rounds 12 and 11 find nothing below 9.85, and round 10
// finds 10 in [9.03, 10.83].
std::vector<double> FindSteps(int countA, int countB, const std::vector<double>& candidates,
                              bool digitFallback, double low, double high) {
    std::vector<double> steps;
    const double range = high - low;
    // An empty, reversed or NaN range, or countB below 1, gives no steps.
    if (!(range > 0) || countB < 1)
        return steps;
    for (int a = countA; a >= 1; --a) {
        const double lo = range / countB;
        const double hi = range / a;
        const int e1 = exponentOf(lo);
        const int e2 = exponentOf(hi);
        auto addIfInRange = [&](int e, double m) {
            const double v = m * double(std::pow(10.0f, float(e)));
            if (lo <= v && v <= hi)
                steps.push_back(v);
        };
        for (double m : candidates)
            for (int e = e1; e <= e2; ++e)
                addIfInRange(e, m);
        if (!steps.empty())
            return steps;
        // Plain digits 1..9 are tried only when no candidate fits that round.
        if (digitFallback) {
            for (int d = 1; d <= 9; ++d)
                for (int e = e1; e <= e2; ++e)
                    addIfInRange(e, d);
            if (!steps.empty())
                return steps;
        }
    }
    return steps;
}

const std::vector<double>& stepCandidates() {
    // The order matters, because chartAxis takes the first step found.
    static const std::vector<double> candidates{1, 5, 2, 2.5, 7.5};
    return candidates;
}

ChartAxis chartAxis(float largest) {
    ChartAxis axis;
    const float max = largest > 0 ? largest : 1.0f;
    // For largest 100, top is about 108.33, the step is 10 and ticks is round(10.83)+1 = 12.
    axis.top = max / 12.0f * 13.0f;
    const auto steps = FindSteps(MaxTickLabels, MaxTickLabels, stepCandidates(), false, 0, axis.top);
    // Without a step the whole top is one step.
    axis.step = steps.empty() ? double(axis.top) : steps.front();
    axis.ticks = int(std::nearbyint(axis.top / axis.step)) + 1;
    return axis;
}

double chartHeight(const ChartAxis& axis, double plotHeight, double value) {
    // The reserve keeps the top of the scale 60 units below the plot's top, leaving room for the
    // value text.
    return (plotHeight - barSpaceReserve) * value / axis.top;
}

float chartValue(const QString& text) {
    const auto cents = platform::parseCents(text);
    // Text that does not parse counts as 0.
    return cents ? float(double(*cents) / 100.0) : 0.0f;
}

QString groupedNumber(double value, int decimals) {
    // 1234567.891 with 2 decimals gives 123456789: whole part "1234567" grouped into 1, 234 and
    // 567, then the decimal separator and "89".
    const qint64 scaled = std::llround(std::abs(value) * std::pow(10.0, decimals));
    // Zero-padding keeps a whole digit, so 0.05 gives "005", then "0" and "05".
    QString digits = QString::number(scaled).rightJustified(decimals + 1, u'0');
    QString whole = digits.left(digits.size() - decimals);
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, platform::ThousandSeparator);
    // A value that rounds to zero gets no minus sign.
    QString text = (value < 0 && scaled != 0) ? QStringLiteral("-") + whole : whole;
    if (decimals > 0)
        text += platform::DecimalSeparator + digits.right(decimals);
    return text;
}

int stepDecimals(double step) {
    for (int d = 0; d < 6; ++d) {
        const double scaled = step * std::pow(10.0, d);
        // This returns the fewest decimals that make the step whole within a relative 1e-5: 2.5
        // gives 1, 0.25 gives 2 and 10 gives 0.
        if (std::abs(scaled - std::round(scaled)) <= 1e-5 * scaled)
            return d;
    }
    return 6;
}

QString tickText(const ChartAxis& axis, int k) {
    return groupedNumber(axis.step * k, stepDecimals(axis.step)) + QStringLiteral(" -");
}

const std::vector<QColor>& barColors() {
    static const std::vector<QColor> colors = [] {
        std::vector<QColor> list;
        for (QRgb rgba : {0xFFFFFF00u, 0xFFFF0000u, 0xFF0000FFu, 0xFF7FFF00u, 0xFF6495EDu, 0xFFFF8C00u,
                          0xFFFF00FFu, 0xFFADFF2Fu, 0xFFB22222u, 0xFF1E90FFu, 0xFFFFD700u})
            list.push_back(QColor::fromRgba(rgba));
        return list;
    }();
    return colors;
}

std::vector<ChartBar> layoutBars(const std::vector<std::pair<QString, float>>& rows,
                                 const ChartAxis& axis, const QSizeF& plot, bool randomColor) {
    std::vector<ChartBar> bars;
    const int n = int(rows.size());
    if (n == 0)
        return bars;
    // Too many bars for the width would give none or negative widths.
    const double width = std::clamp((plot.width() - n * BarGap) / (n + 1), 1.0, maxBarWidth);
    bars.reserve(rows.size());
    for (int i = 1; i <= n; ++i) {
        const auto& [label, raw] = rows[size_t(i - 1)];
        // Negative values draw as zero.
        const float v = std::max(raw, 0.0f);
        double height = chartHeight(axis, plot.height(), v);
        if (v == 0)
            height = 1;
        else if (height < 2)
            height = 2;
        // The first bar's left edge is one BarGap in; each later bar is one width plus one gap
        // further right.
        const double x = i * (width + BarGap) - width;
        ChartBar bar;
        bar.body = QRectF(x, plot.height() - height, width, height);
        // The twelfth bar takes the first colour again.
        bar.color = randomColor ? barColors()[size_t(i - 1) % barColors().size()] : DefaultBarColor;
        bar.label = label;
        bar.labelRect = QRectF(x - BarGap / 2, plot.height(), width + BarGap - 5, labelHeight);
        bar.valueText = groupedNumber(v, 0);
        // The value text sits 16 units above the bar's top and spans the bar plus half a gap on
        // each side.
        bar.valueRect = QRectF(x - BarGap / 2, bar.body.top() + valueTop, width + BarGap, valueHeight);
        bars.push_back(bar);
    }
    return bars;
}

}  // namespace output

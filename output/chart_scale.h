#pragma once
// The bar chart's arithmetic apart from any widget: the rounded axis step, the
// bars' rectangles and colours in plot coordinates, and the number texts.

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <utility>
#include <vector>

namespace output {

// Rounded steps m × 10^e, m one of `candidates` (then the digits 1..9 when
// `digitFallback` is set), that lie between (high − low) / countB and
// (high − low) / countA; while none does, countA falls and the window widens
// upwards. Callers take the first element. Empty for an empty range.
std::vector<double> FindSteps(int countA, int countB, const std::vector<double>& candidates,
                              bool digitFallback, double low, double high);

// 1, 5, 2, 2.5, 7.5 in this order.
const std::vector<double>& stepCandidates();

inline constexpr int MaxTickLabels = 12;
inline constexpr double BarGap = 20;

struct ChartAxis {
    float top = 1;     // the value at the top of the bar space
    double step = 0;   // the rounded distance between two tick labels
    int ticks = 0;     // tick labels 1 .. ticks − 1 are shown
};

// The axis for the largest bar value (0 or less counts as 1): the tallest bar
// reaches twelve thirteenths of the bar space; 7 to 13 ticks.
ChartAxis chartAxis(float largest);

// Height of `value` above the plot's bottom edge in a plot `plotHeight` high;
// the bar space leaves 60 units above the bars for their value labels.
double chartHeight(const ChartAxis& axis, double plotHeight, double value);

// A value text in the process number format; 0 when it is no number.
float chartValue(const QString& text);

// `value` with `decimals` places, thousands points and a decimal comma, rounded
// half away from zero: (1234.56, 0) gives "1.235".
QString groupedNumber(double value, int decimals);
// The places a multiple of `step` needs so that neighbouring tick labels differ.
int stepDecimals(double step);
// The text of tick label k: its value followed by " -".
QString tickText(const ChartAxis& axis, int k);

inline const QColor DefaultBarColor = QColor::fromRgba(0xFF65BC14);
// Colours used in turn when the bars are coloured.
const std::vector<QColor>& barColors();

struct ChartBar {
    QRectF body;       // stands on the plot's bottom edge
    QColor color;
    QString label;     // drawn under the bar, cut off when too long
    QRectF labelRect;
    QString valueText; // drawn above the bar
    QRectF valueRect;
};

// One bar per (label, value) in plot coordinates. Negative values are drawn as 0;
// a bar is at most 100 and at least 1 wide.
std::vector<ChartBar> layoutBars(const std::vector<std::pair<QString, float>>& rows,
                                 const ChartAxis& axis, const QSizeF& plot, bool randomColor);

}  // namespace output

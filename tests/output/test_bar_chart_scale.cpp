/*
 * Checks the pure scale and layout functions behind the bar chart, with no widget involved.
 * chartAxis turns the largest value into an axis top, a step and a tick count. FindSteps picks
 * steps for a range from candidate mantissas. groupedNumber, chartValue, tickText and stepDecimals
 * convert between numbers and texts with dot grouping and a decimal comma. layoutBars places the
 * bars of the rows in a plot of a given size. The axis from chartAxis feeds both tickText and
 * layoutBars.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "output/chart_scale.h"

using namespace output;

// For a positive value the top is value × 13/12, and zero or negative values are treated as 1.
// Every case fits ticks = top / step rounded half to even, plus one; for 1234.56 that is 1337.44 /
// 200 = 6.69, rounded to 7, plus one gives 8.
TEST(BarChartScale, AxisForTheLargestValue) {
    struct Case {
        float largest;
        float top;
        double step;
        int ticks;
    };
    const Case cases[] = {
        {100, 108.3333f, 10, 12},   // one bar of 100: labels 10 .. 110
        {0, 1.083333f, 0.1, 12},    // nothing to show still gives a scale
        {-5, 1.083333f, 0.1, 12},
        {120, 130, 20, 7},          // 130 / 20 = 6.5 rounds to the even 6
        {3, 3.25f, 0.5, 7},
        {1234.56f, 1337.44f, 200, 8},
        {0.01f, 0.01083333f, 0.001, 12},
    };
    for (const Case& c : cases) {
        const ChartAxis axis = chartAxis(c.largest);
        EXPECT_NEAR(axis.top, c.top, c.top * 1e-5) << c.largest;
        EXPECT_NEAR(axis.step, c.step, c.step * 1e-6) << c.largest;
        EXPECT_EQ(axis.ticks, c.ticks) << c.largest;
    }
}

TEST(BarChartScale, StepIsTheSmallestRoundValueGivingSevenToThirteenTicks) {
    // The loop walks value sizes from 0.01 up to 1e9 by a factor of 1.37, so that every decade is
    // hit several times.
    for (double largest = 0.01; largest < 1e9; largest *= 1.37) {
        const ChartAxis axis = chartAxis(float(largest));
        // A step must be at least a twelfth of the top, so that no more than twelve steps fit
        // under it.
        const double perTick = axis.top / 12.0;
        EXPECT_GE(axis.step, perTick * (1 - 1e-6)) << largest;
        // e is the decade of the step. With the 1e-6 nudge a step of exactly 1000 gives e = 3 and
        // a mantissa of 1, not 2.999 and 10.
        const int e = int(std::floor(std::log10(axis.step) + 1e-6));
        const double mantissa = axis.step / std::pow(10.0, e);
        EXPECT_TRUE(std::abs(mantissa - 1) < 1e-5 || std::abs(mantissa - 2) < 1e-5 ||
                    std::abs(mantissa - 2.5) < 1e-5 || std::abs(mantissa - 5) < 1e-5 ||
                    std::abs(mantissa - 7.5) < 1e-5)
            << largest << " step " << axis.step;
        // No candidate in this decade or the one below may lie between a twelfth of the top and
        // the chosen step, so the step is the smallest one allowed.
        for (double m : stepCandidates())
            for (int k = e - 1; k <= e; ++k) {
                const double smaller = m * std::pow(10.0, k);
                EXPECT_FALSE(smaller >= perTick * (1 + 1e-6) && smaller < axis.step * (1 - 1e-6))
                    << largest << " step " << axis.step << " but " << smaller << " would do";
            }
        EXPECT_GE(axis.ticks, 7) << largest;
        EXPECT_LE(axis.ticks, 13) << largest;
    }
}

TEST(BarChartScale, FindStepsCandidatesFallbackAndEmptyRange) {
    struct Case {
        std::vector<double> candidates;
        bool fallback;
        double low, high;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {stepCandidates(), false, 0, 108.3333, {10}},
        {stepCandidates(), false, 100, 208.3333, {10}},  // only the range counts
        {{}, true, 0, 36, {3}},                          // the digits when no candidate fits
        {{}, false, 0, 36, {}},
        {stepCandidates(), false, 5, 5, {}},
    };
    for (const Case& c : cases) {
        // FindSteps is always called with 12 and 12 here. Only the width of the range counts, so
        // 0–108.33 and 100–208.33 both give 10. With no candidates and the fallback on, 36 gives
        // 36 / 12 = 3, and a range of zero width gives no step.
        const std::vector<double> steps = FindSteps(12, 12, c.candidates, c.fallback, c.low, c.high);
        ASSERT_EQ(steps.size(), c.expected.size()) << c.high;
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_NEAR(steps[i], c.expected[i], 1e-5) << c.high;
    }
}

TEST(BarChartScale, NumberTexts) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Dots group thousands and a comma marks the decimals. Rounding carries into the next group,
    // so 999.5 becomes "1.000", and -0.004 at two places prints without a minus sign.
    const Case cases[] = {
        {1234.56, 0, "1.235"},      {999.5, 0, "1.000"},    {0.5, 0, "1"},
        {1234567.891, 2, "1.234.567,89"}, {0.1, 1, "0,1"},  {-1234.5, 0, "-1.235"},
        {-0.004, 2, "0,00"},        {0, 0, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(groupedNumber(c.value, c.decimals), QString::fromUtf8(c.text)) << c.value;

    struct Value {
        const char* text;
        float value;
    };
    // chartValue reads both the plain and the grouped form of a number, and text that is no
    // number, empty text included, reads as 0.
    const Value values[] = {{"1234,5", 1234.5f}, {"1.234,50", 1234.5f}, {"-3", -3}, {"abc", 0}, {"", 0}};
    for (const Value& v : values)
        EXPECT_FLOAT_EQ(chartValue(QString::fromUtf8(v.text)), v.value) << v.text;
}

TEST(BarChartScale, TickLabelsShowAsManyPlacesAsTheStepNeeds) {
    const ChartAxis hundred = chartAxis(100);
    EXPECT_EQ(tickText(hundred, 1), "10 -");
    EXPECT_EQ(tickText(hundred, 11), "110 -");
    const ChartAxis zero = chartAxis(0);  // step 0.1: whole units would read 0, 0, 0, 0, 1, ...
    EXPECT_EQ(tickText(zero, 1), "0,1 -");
    EXPECT_EQ(tickText(zero, 10), "1,0 -");
    // chartAxis(11000) gives a first label of 1.000, with the dot grouping and no decimals.
    EXPECT_EQ(tickText(chartAxis(11000), 1), "1.000 -");
    // The places follow the step: 2.5 needs one place and 0.075 needs three.
    EXPECT_EQ(stepDecimals(2.5), 1);
    EXPECT_EQ(stepDecimals(0.075), 3);
}

TEST(BarChartScale, BarsStandOnTheBottomEdgeScaledToTheAxis) {
    const QSizeF plot(632, 342);
    const ChartAxis axis = chartAxis(100);
    const auto one = layoutBars({{"Miete", 100}}, axis, plot, false);
    ASSERT_EQ(one.size(), 1u);
    // In a plot 632 wide, one bar would be (632 − 20) / 2 = 306 wide; it is capped to 100 and
    // starts after a gap of 20.
    EXPECT_DOUBLE_EQ(one[0].body.left(), 20);
    EXPECT_DOUBLE_EQ(one[0].body.width(), 100);  // capped
    // The bar stands on the bottom edge at 342, and its height is 12/13 of 342 less 60, as for the
    // widget test.
    EXPECT_NEAR(one[0].body.height(), (342 - 60) * 12.0 / 13.0, 1e-3);
    EXPECT_DOUBLE_EQ(one[0].body.bottom(), 342);
    EXPECT_EQ(one[0].color, DefaultBarColor);
    EXPECT_EQ(one[0].valueText, "100");
    EXPECT_DOUBLE_EQ(one[0].labelRect.top(), 342);
    EXPECT_DOUBLE_EQ(one[0].labelRect.left(), 10);
    // The value text sits just above the bar, with its box ending 1 below the bar's top.
    EXPECT_DOUBLE_EQ(one[0].valueRect.bottom(), one[0].body.top() + 1);

    // Zero and negative values get a bar 1 high, a tiny positive one a bar 2 high.
    const auto small = layoutBars({{"a", 0}, {"b", -40}, {"c", 0.001f}, {"d", 100}}, axis, QSizeF(432, 342), false);
    // The fourth bar, of 100, is left out of the check; it only sets the scale.
    const double expectedHeights[] = {1, 1, 2};
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(small[size_t(i)].body.height(), expectedHeights[i]) << i;
    EXPECT_EQ(small[1].valueText, "0");
    // With 4 bars, width = (432 − 80) / 5 = 70.4, and bar i starts at (i + 1)(width + 20) − width,
    // so bar 1 starts at 110.4 and bar 0 at 20.
    const double width = (432 - 4 * 20) / 5.0;
    EXPECT_DOUBLE_EQ(small[1].body.left(), 2 * (width + 20) - width);
    EXPECT_DOUBLE_EQ(small[1].body.width(), width);
}

TEST(BarChartScale, ColoursRepeatAfterElevenAndNarrowPlotsKeepBarsVisible) {
    std::vector<std::pair<QString, float>> rows;
    for (int i = 1; i <= 40; ++i)
        rows.emplace_back(QString::number(i), float(i));
    const ChartAxis axis = chartAxis(40);
    const auto coloured = layoutBars(rows, axis, QSizeF(632, 342), true);
    // With colours on, bars 0 and 11 share a colour, so the colours repeat every eleven bars.
    EXPECT_EQ(coloured[0].color, QColor::fromRgba(0xFFFFFF00));
    EXPECT_EQ(coloured[10].color, QColor::fromRgba(0xFFFFD700));
    EXPECT_EQ(coloured[11].color, coloured[0].color);
    // 40 bars and their gaps need more than 632 units: bars keep a width of 1.
    for (const ChartBar& bar : coloured)
        EXPECT_DOUBLE_EQ(bar.body.width(), 1);
    for (const ChartBar& bar : layoutBars(rows, axis, QSizeF(632, 342), false))
        EXPECT_EQ(bar.color, DefaultBarColor);
}

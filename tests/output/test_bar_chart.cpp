/*
 * Checks a shown TFrBarChart by its pixels, child widgets and output files. The fixture sizes and
 * shows one frame per test. Each test feeds rows through setDataList and UpdateChart and processes
 * events so the layout settles, then grabs rtChartOuter and counts bar-coloured pixels up from the
 * plot's bottom edge. The expected sizes follow the axis and layout rules checked in the scale
 * tests, so a lone bar of 100 reaches 12/13 of the plot height less 60. Other tests cover the tick
 * labels, the data list, the clipboard copies, saving to picture files and printing to a landscape
 * PDF page.
 */
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPrinter>
#include <QTemporaryDir>
#include <QLabel>
#include <gtest/gtest.h>

#include "output/FrameBarChart.h"
#include "tests/support/pdf_file.h"
#include "tests/support/test_files.h"

using namespace output;

namespace {

// gtest builds a new fixture for each test, so every test starts from a fresh frame with no rows
// and no checked data list.
class BarChartFrame : public ::testing::Test {
protected:
    // Showing the frame and processing events gives rtInner, the labels and the data grid their
    // real geometry before any test measures them.
    void SetUp() override {
        frame.resize(729, 411);
        frame.show();
        QApplication::processEvents();
    }
    // Picture of the chart area with the plot's top-left corner.
    // The chart as drawn without the focus, whose frame no picture of it shows.
    QImage chartImage(QPoint& plotOrigin) {
        // The grab is taken of rtChartOuter, so the plot's corner is mapped into that widget's
        // coordinates to find the plot inside the picture.
        plotOrigin = frame.rtInner->mapTo(frame.rtChartOuter, QPoint(0, 0));
        frame.rtChartOuter->clearFocus();
        return frame.rtChartOuter->grab().toImage();
    }
    // Pixels of the bar colour in column x of the plot, counted from its bottom edge up.
    static int barPixels(const QImage& image, QPoint origin, int x, int plotHeight) {
        // Walks up from the bottom row of the plot and stops at the first pixel that is not
        // DefaultBarColor, so a column outside any bar counts 0 and a full-height bar counts
        // plotHeight.
        int count = 0;
        while (count < plotHeight &&
               image.pixelColor(origin.x() + x, origin.y() + plotHeight - 1 - count) == DefaultBarColor)
            ++count;
        return count;
    }
    // The tick labels are found by object name, Text_1 for the topmost label being 1, Text_2 next
    // and so on.
    QLabel* tick(int k) { return frame.findChild<QLabel*>(QStringLiteral("Text_%1").arg(k)); }

    TFrBarChart frame;
};

}  // namespace

TEST_F(BarChartFrame, OneBarIsDrawnToScaleAndTheTicksMatchIt) {
    frame.setDataList({{"Lebensmittel", "100"}});
    frame.UpdateChart();
    QApplication::processEvents();

    QPoint origin;
    const QImage image = chartImage(origin);
    const int plotHeight = frame.rtInner->height();
    // chartAxis(100) puts the axis top at 100 × 13/12 = 108.33, so the bar fills 100/108.33 =
    // 12/13 of the plot height less 60.
    const double barHeight = (plotHeight - 60) * 12.0 / 13.0;
    // The lone bar starts 20 in and is capped at 100 wide, so it spans columns 20 to 120: column
    // 70 lies in it, 15 lies before it and 125 after it.
    EXPECT_NEAR(barPixels(image, origin, 70, plotHeight), barHeight, 1.0);
    EXPECT_EQ(barPixels(image, origin, 15, plotHeight), 0);   // the gap before the bar
    EXPECT_EQ(barPixels(image, origin, 125, plotHeight), 0);  // the bar is 100 wide

    // With a step of 10 the eleven visible labels read 10 to 110, and the twelfth label stays
    // hidden.
    for (int k = 1; k <= 11; ++k) {
        EXPECT_TRUE(tick(k)->isVisibleTo(&frame)) << k;
        EXPECT_EQ(tick(k)->text(), QString::number(10 * k) + " -");
    }
    EXPECT_FALSE(tick(12)->isVisibleTo(&frame));
    // The label "100 -" stands where the bar of 100 ends.
    const int barTop = frame.rtInner->y() + plotHeight - int(barHeight);
    // barTop is measured from the top of rtChartOuter, like the label's mapped centre, and 2
    // pixels of slack allow for rounding.
    EXPECT_NEAR(tick(10)->mapTo(frame.rtChartOuter, tick(10)->rect().center()).y(), barTop, 2);
}

// The program's styles give every plain widget a background; the plot must not hide the bars.
TEST_F(BarChartFrame, BarsShowUnderEachShippedStyle) {
    // Each style sheet is applied to the whole application, so the bar at column 70 must still
    // cover more than half of the plot once the sheet is in force.
    for (const char* style : {"SlateClassico.style", "SlateDark.style"}) {
        SCOPED_TRACE(style);
        QFile file(QStringLiteral(KOLVARENT_RESOURCES "/") + style);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
        frame.setDataList({{"Miete", "750,00"}});
        frame.UpdateChart();
        QApplication::processEvents();

        QPoint origin;
        const QImage image = chartImage(origin);
        EXPECT_GT(barPixels(image, origin, 70, frame.rtInner->height()), frame.rtInner->height() / 2);
    }
    // qApp outlives the test, so the sheet is cleared here, or it would stay in force for the
    // tests that follow.
    qApp->setStyleSheet(QString());
}

// Emptying the list removes every bar but keeps the last axis and header, and a later resize must
// not rebuild bars from the old rows.
TEST_F(BarChartFrame, WithoutRowsTheBarsGoAndTheAxisStays) {
    frame.ChartHeader->setText("Ausgaben");
    frame.setDataList({{"Miete", "750,00"}, {"Strom", "80,5"}});
    frame.UpdateChart();
    ASSERT_EQ(frame.rtChartOuter->bars().size(), 2u);
    const QString topLabel = tick(1)->text();

    frame.setDataList({});
    frame.UpdateChart();
    EXPECT_TRUE(frame.rtChartOuter->bars().empty());
    EXPECT_EQ(tick(1)->text(), topLabel);
    EXPECT_TRUE(tick(1)->isVisibleTo(&frame));
    EXPECT_EQ(frame.ChartHeader->text(), "Ausgaben");
    frame.resize(600, 300);
    QApplication::processEvents();
    EXPECT_TRUE(frame.rtChartOuter->bars().empty());
}

// For n bars the width is (plot width − 20 n) / (n + 1). Here n is 10, so 200 is taken off the
// width of rtInner and the rest is split by 11.
TEST_F(BarChartFrame, DataListBoxAndResizeRebuildTheBarsForTheNewWidth) {
    std::vector<std::pair<QString, QString>> rows;
    for (int i = 1; i <= 10; ++i)
        rows.emplace_back(QString("K%1").arg(i), QString::number(i * 10));
    frame.setDataList(rows);
    frame.UpdateChart();
    auto barWidthFor = [&] { return (frame.rtInner->width() - 10 * 20) / 11.0; };
    ASSERT_FALSE(frame.sgData->isVisibleTo(&frame));
    const double wide = frame.rtChartOuter->bars().front().body.width();
    EXPECT_DOUBLE_EQ(wide, barWidthFor());

    // Showing the data grid takes room from the plot, so the bars are rebuilt narrower by the same
    // rule.
    frame.cbShowDatalist->setChecked(true);
    QApplication::processEvents();
    EXPECT_TRUE(frame.sgData->isVisibleTo(&frame));
    EXPECT_DOUBLE_EQ(frame.rtChartOuter->bars().front().body.width(), barWidthFor());
    EXPECT_LT(frame.rtChartOuter->bars().front().body.width(), wide);

    frame.cbShowDatalist->setChecked(false);
    // Widening the frame with the grid hidden gives a wider plot than at the start, so the bars
    // come out wider than before.
    frame.resize(1000, 411);
    QApplication::processEvents();
    EXPECT_FALSE(frame.sgData->isVisibleTo(&frame));
    EXPECT_DOUBLE_EQ(frame.rtChartOuter->bars().front().body.width(), barWidthFor());
    EXPECT_GT(frame.rtChartOuter->bars().front().body.width(), wide);
}

TEST_F(BarChartFrame, DataListShowsEveryValueInFullWithinItsWidth) {
    frame.setDataList({{"Haushalt und Garten", "123456,78"}, {"Auto", "5"}});
    frame.cbShowDatalist->setChecked(true);
    QApplication::processEvents();

    // The value column must be wide enough for the longest value, and both columns together must
    // still fit the grid's viewport.
    const int valueWidth = frame.sgData->fontMetrics().horizontalAdvance("123456,78");
    EXPECT_GE(frame.sgData->columnWidth(TFrBarChart::scVal), valueWidth);
    EXPECT_LE(frame.sgData->columnWidth(TFrBarChart::scTxt) + frame.sgData->columnWidth(TFrBarChart::scVal),
              frame.sgData->viewport()->width());
}

TEST_F(BarChartFrame, CopyPutsTheChartOrTheChartWithItsDataOnTheClipboard) {
    frame.setDataList({{"Lebensmittel", "100"}});
    frame.cbShowDatalist->setChecked(true);
    QApplication::processEvents();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();

    // The copy is in device pixels, so its size is that of rtChartOuter times the device pixel
    // ratio, and its pixels must equal the grab taken without the focus frame.
    frame.CopyToClipboardBitmap();
    QImage copied = clipboard->image();
    EXPECT_EQ(copied.size(), frame.rtChartOuter->size() * frame.devicePixelRatioF());
    QPoint origin;
    EXPECT_EQ(copied.convertToFormat(QImage::Format_ARGB32), chartImage(origin).convertToFormat(QImage::Format_ARGB32));

    clipboard->clear();
    // The copy of the image with its values takes all of rtOuter, which holds the data grid too,
    // so it is wider than the chart alone.
    frame.mnuCopyImgAndValue->trigger();
    copied = clipboard->image();
    EXPECT_EQ(copied.size(), frame.rtOuter->size() * frame.devicePixelRatioF());
    EXPECT_GT(copied.width(), frame.rtChartOuter->width());

    clipboard->clear();
    frame.mnuCopyBitmapToClipboard->trigger();
    EXPECT_EQ(clipboard->image().size(), frame.rtChartOuter->size() * frame.devicePixelRatioF());
}

TEST_F(BarChartFrame, SavesThePictureInTheFormatOfTheFileNamesExtension) {
    frame.setDataList({{"Lebensmittel", "100"}});
    frame.UpdateChart();
    QTemporaryDir dir;
    QPoint origin;
    // The saved picture carries no alpha, so both sides are compared as RGB32.
    const QImage chart = chartImage(origin).convertToFormat(QImage::Format_RGB32);
    // The format follows the extension regardless of its case: ".BMP" gives bmp, and ".jpg" gives
    // the reader's name "jpeg".
    const std::pair<QString, QByteArray> cases[] = {{"chart.png", "png"}, {"chart.BMP", "bmp"}, {"chart.jpg", "jpeg"}};
    for (const auto& [name, format] : cases) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(frame.SaveToBitmapFile(path)) << qPrintable(name);
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), format) << qPrintable(name);
        const QImage saved = reader.read();
        EXPECT_EQ(saved.size(), chart.size()) << qPrintable(name);
        if (format != "jpeg")  // the lossless formats keep every pixel
            EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), chart) << qPrintable(name);
    }
}

TEST_F(BarChartFrame, FailedSaveReportsFailureAndWritesNothing) {
    QTemporaryDir dir;
    // A folder named like a picture file makes the third path unwritable as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("belegt.png"));
    const QString cases[] = {
        dir.filePath("chart.xyz"),          // no such picture format
        dir.filePath("fehlt/chart.png"),    // no such folder
        dir.filePath("belegt.png"),         // the name is a folder's
    };
    for (const QString& path : cases)
        EXPECT_FALSE(frame.SaveToBitmapFile(path)) << qPrintable(path);
    // After the three failed saves the folder must hold nothing but the "belegt.png" folder, and
    // that folder must still be empty.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"belegt.png"});
    EXPECT_TRUE(QDir(dir.filePath("belegt.png")).isEmpty());
}

TEST_F(BarChartFrame, PrintsTheChartOnOneLandscapePageTurnedWhenProportional) {
    frame.setDataList({{"Lebensmittel", "100"}});
    frame.UpdateChart();
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(dir.filePath("chart.pdf"));
    // The PDF must have exactly one page, and that page must be wider than it is high.
    ASSERT_TRUE(frame.PrintLandscape(printer));
    EXPECT_EQ(testing_pdf::pageCount(dir.filePath("chart.pdf")), 1);
    const QSizeF page = testing_pdf::firstPageSize(dir.filePath("chart.pdf"));
    EXPECT_GT(page.width(), page.height());

    const QSize chart = frame.landscapePicture().size();
    // With PrintProportional set, the landscape picture has the chart's height and width swapped.
    frame.PrintProportional = true;
    EXPECT_EQ(frame.landscapePicture().size(), chart.transposed());
}

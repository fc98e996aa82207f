// The print preview through its controls: pages, zoom, printing into PDF files.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "output/fPreview.h"
#include "platform/ini_file.h"
#include "print_ledger.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/pdf_file.h"
#include "tests/support/scripted_interaction.h"

namespace {

using namespace testing_print;

// Each test runs with HOME pointed at its own temporary directory, restored in TearDown, and
// starts from the same ledger: 60 bookings from 1 to 30 March, twice over, a print period of March
// and the booking list chosen as what to print.
class PrintPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // HOME is set to this directory on the next lines, so a directory that could not be
        // created stops SetUp here.
        ASSERT_TRUE(m_home.isValid());
        // Kept as raw bytes so TearDown can put back exactly the value it found.
        m_savedHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QDir().mkpath(m_home.path() + QStringLiteral("/bundle/bin"));
        // The program path lies inside the bundle/bin directory created on the line before, under
        // the temporary home.
        store::initTools(m_home.path() + QStringLiteral("/bundle/bin/Kolvarent"));
        store::initData();
        // Held in a unique_ptr so that TearDown can end the scripted scope at a chosen point,
        // before HOME goes back.
        m_scripted = std::make_unique<ScriptedInteractionScope>();
        // 60 bookings in March: pages of 29, 29 and 2.
        setLedger(datesFrom(1, 30) + datesFrom(1, 30));
        setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
        store::PrintType = store::TPrintType::Buchungsliste;
    }

    void TearDown() override {
        // The scope is ended first and HOME restored after it, which is SetUp's order reversed.
        m_scripted.reset();
        qputenv("HOME", m_savedHome);
    }

    // Two dereferences: the first of the unique_ptr, the second of the scope; valid only between
    // SetUp and TearDown.
    ScriptedInteraction& interaction() { return **m_scripted; }
    // No file is there until a print job writes it, which the cancel test relies on.
    QString pdfPath() const { return m_home.filePath(QStringLiteral("liste.pdf")); }

    // The print dialog answers OK and sends the job into pdfPath(), pages from..to
    // (0: all pages).
    void scriptPrintDialog(int from = 0, int to = 0) {
        // Copied so the callback keeps its own path after this call returns.
        const QString path = pdfPath();
        interaction().expectPrintDialog(true, [path, from, to](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            // With from 0 the printer's range is left alone and every page is printed; with (2, 3)
            // only pages 2 and 3 go into the file.
            if (from > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(from, to);
            }
        });
    }

    // Protected so tests can build other paths inside the temporary home.
    QTemporaryDir m_home;

private:
    QByteArray m_savedHome;
    std::unique_ptr<ScriptedInteractionScope> m_scripted;
};

// 60 bookings at 29 per page make 3 pages; the page bitmap is wider than it is tall, as the
// landscape orientation needs.
TEST_F(PrintPreviewTest, OpensOnPage1WithStampAndPaperSize) {
    output::TF_Preview preview;
    EXPECT_EQ(preview.PreviewPageCount, 3);
    EXPECT_EQ(preview.lbStatus->text(), QStringLiteral("Seite 1 von 3"));
    EXPECT_EQ(preview.PrintStamp, QStringLiteral("Ausdruck vom 15.06.2024, 12:00"));
    EXPECT_EQ(preview.lbPaperSize->text(), QStringLiteral("Papierformat: DIN A4"));
    EXPECT_EQ(preview.ScrollBox1->bitmap().size(), QSize(2970, 2100));
    EXPECT_EQ(preview.printer().pageLayout().orientation(), QPageLayout::Landscape);
}

// The page buttons clamp at page 1 and at the page count instead of wrapping round.
TEST_F(PrintPreviewTest, PageButtonsMoveWithinTheList) {
    output::TF_Preview preview;
    const auto status = [&] { return preview.lbStatus->text(); };

    preview.bnDecPage->click();
    EXPECT_EQ(status(), QStringLiteral("Seite 1 von 3")) << "< on page 1 changes nothing";
    preview.bnIncPage->click();
    preview.bnIncPage->click();
    EXPECT_EQ(status(), QStringLiteral("Seite 3 von 3"));
    preview.bnIncPage->click();
    EXPECT_EQ(preview.PreviewPage, 3) << "> on the last page changes nothing";
    preview.bnFirstPage->click();
    EXPECT_EQ(status(), QStringLiteral("Seite 1 von 3"));
    preview.bnLastPage->click();
    EXPECT_EQ(status(), QStringLiteral("Seite 3 von 3"));
    preview.bnDecPage->click();
    EXPECT_EQ(preview.PreviewPage, 2);
}

// The window is shown at a fixed normal size so that bnZoom's fit-to-width scale comes from a
// known viewport: a ScrollBox 760 pixels wide gives 760 / 2970 - 0.01, about 0.246.
TEST_F(PrintPreviewTest, ZoomControlsSetThePageScale) {
    output::TF_Preview preview;
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(800, 600);
    preview.show();

    preview.TrackBar1->setValue(80);
    EXPECT_DOUBLE_EQ(preview.ScrollBox1->scale(), 0.8);

    preview.bnZoom->click();
    EXPECT_DOUBLE_EQ(preview.ScrollBox1->scale(), double(preview.ScrollBox1->width()) / 2970 - 0.01);

    // Unzoom fits the whole page, in width and height, into the viewport.
    preview.bnUnzoom->click();
    const QWidget* page = preview.ScrollBox1->widget();
    EXPECT_LE(page->width(), preview.ScrollBox1->viewport()->width());
    EXPECT_LE(page->height(), preview.ScrollBox1->viewport()->height());
    EXPECT_EQ(preview.TrackBar1->value(), 80) << "the buttons leave the track bar";
}

// At scale 0.3 the test reads pixel row round(1960 * 0.3) = 588, and column x = 100 becomes pixel
// 30. The darkest of three neighbouring pixels is used because a thin line can fall between pixels
// once the page is shrunk.
TEST_F(PrintPreviewTest, AShrunkPageKeepsEveryFrameLine) {
    output::TF_Preview preview;
    const double scale = 0.3;
    preview.ScrollBox1->setScale(scale);
    const QImage shown = preview.ScrollBox1->widget()->grab().toImage();
    // Below the last row of page 1 only the frame's column lines cross this height.
    const int y = int(std::lround(1960 * scale));
    for (const int x : {100, 230, 430, 580, 1180, 1680, 2180, 2340, 2500, 2955}) {
        int darkest = 255;
        for (int dx = -1; dx <= 1; ++dx)
            darkest = std::min(darkest, qGray(shown.pixel(int(std::lround(x * scale)) + dx, y)));
        EXPECT_LT(darkest, 220) << "column line at x " << x;
    }
}

// Printing pages 2 and 3 leaves page 3 on the label, but the next step starts from page 1, which
// was shown before printing, so > shows page 2.
TEST_F(PrintPreviewTest, DialogPrintsTheChosenRangeAndKeepsThePageShownBefore) {
    output::TF_Preview preview;
    scriptPrintDialog(2, 3);
    preview.bnPrint->click();

    EXPECT_EQ(testing_pdf::pageCount(pdfPath()), 2);
    EXPECT_EQ(preview.printer().docName(), QStringLiteral("Kolvarent-Ausruck"));
    EXPECT_EQ(preview.lbStatus->text(), QStringLiteral("Seite 3 von 3")) << "the last printed page is shown";
    preview.bnIncPage->click();
    EXPECT_EQ(preview.lbStatus->text(), QStringLiteral("Seite 2 von 3")) << "moves on from the page shown before";
}

// A cancelled dialog writes no file; the dialog confirmed with no range then prints all 3 pages.
TEST_F(PrintPreviewTest, DialogPrintsAllPagesOrNothingWhenCancelled) {
    output::TF_Preview preview;
    interaction().expectPrintDialog(false);
    preview.bnPrint->click();
    EXPECT_FALSE(QFile::exists(pdfPath()));

    scriptPrintDialog();
    preview.bnPrint->click();
    EXPECT_EQ(testing_pdf::pageCount(pdfPath()), 3);
    // Both showings offered the pages 1 to 3 only.
    const std::vector<std::pair<int, int>> offered(2, {1, 3});
    EXPECT_EQ(interaction().printPageRanges(), offered);
}

// The page number's font size is the reference size for a row. Each amount must appear as one
// whole text item, set in a smaller font than that. Exactly one text, the long one, is cut, and it
// is cut to a prefix of the original followed by "...".
TEST_F(PrintPreviewTest, AmountsReachThePaperWholeAndTextsShortened) {
    const QString longText = QStringLiteral("Jahresabrechnung der Nebenkosten für die Wohnung im Erdgeschoss links");
    // A balance past 10.000,00 and one past 1.000.000,00, and amounts of 10.000,00 and more.
    setLedgerWithAmounts({{longText, "", "10000,00", "12345,67"},
                          {"Lohn", "1250000,00", "", "1262345,67"},
                          {"Auto", "", "-25000,50", "-1237345,17"}});
    output::TF_Preview preview;
    scriptPrintDialog();
    preview.bnPrint->click();

    const auto pages = testing_pdf::pageTexts(pdfPath());
    ASSERT_EQ(pages.size(), 1u);
    QStringList printed;
    double rowSize = 0;
    for (const testing_pdf::PageText& text : pages.front()) {
        printed << text.text;
        if (text.text == QStringLiteral("Seite 1"))
            rowSize = text.fontSize;
    }
    // Each too wide for its column at the row's size.
    for (const char* amount : {"10000,00", "12345,67", "1250000,00", "1262345,67", "-25000,50", "-1237345,17"}) {
        const auto it = std::find_if(pages.front().begin(), pages.front().end(),
                                     [&](const testing_pdf::PageText& text) { return text.text == amount; });
        ASSERT_NE(it, pages.front().end()) << amount << " printed whole";
        EXPECT_LT(it->fontSize, rowSize) << amount << " set smaller than the row";
    }
    const auto cut = std::find_if(printed.begin(), printed.end(),
                                  [](const QString& text) { return text.endsWith(QStringLiteral("...")); });
    ASSERT_NE(cut, printed.end()) << "the long text is shortened";
    EXPECT_TRUE(longText.startsWith(cut->chopped(3)));
    EXPECT_EQ(std::count_if(printed.begin(), printed.end(),
                            [](const QString& text) { return text.endsWith(QStringLiteral("...")); }),
              1)
        << printed.join(u'|').toStdString();
}

// The copy count of 2 set beforehand is reset to 1, the 3 pages are printed once, and the preview
// closes with mrCancel.
TEST_F(PrintPreviewTest, PrintingAtOncePrintsEveryPageOnceAndCloses) {
    output::TF_Preview preview;
    preview.printer().setOutputFormat(QPrinter::PdfFormat);
    preview.printer().setOutputFileName(pdfPath());
    preview.printer().setCopyCount(2);
    preview.bnPrintDirect->click();

    EXPECT_EQ(testing_pdf::pageCount(pdfPath()), 3);
    EXPECT_EQ(preview.printer().copyCount(), 1);
    EXPECT_EQ(preview.bnPrintDirect->toolTip(), QStringLiteral(" Sofort ein Exemplar drucken ")) << "says what it does";
    EXPECT_EQ(preview.ModalResult(), platform::mrCancel);
}

// An output file inside directories that do not exist keeps the job from starting.
TEST_F(PrintPreviewTest, AJobThatCannotStartIsReported) {
    output::TF_Preview preview;
    preview.printer().setOutputFormat(QPrinter::PdfFormat);
    preview.printer().setOutputFileName(m_home.filePath(QStringLiteral("kein/Ordner/liste.pdf")));
    interaction().expectMessage(platform::MessageKind::Error,
                                QStringLiteral("Der Ausdruck konnte nicht gestartet werden."));
    preview.bnPrintDirect->click();
    EXPECT_EQ(preview.ModalResult(), platform::mrNone) << "the preview stays open";
}

// The first preview is destroyed at the end of its block, and that is when it writes
// Windowpos/PrintPrev.
TEST_F(PrintPreviewTest, OpensMaximizedUnlessANormalPositionIsStoredAndStoresItsPosition) {
    {
        output::TF_Preview preview;
        EXPECT_TRUE(preview.windowState().testFlag(Qt::WindowMaximized)) << "nothing stored";
    }
    // The empty default means an empty string comes back when nothing is stored.
    const QString stored = platform::IniFile(store::SettingsFile).readString(QStringLiteral("Windowpos"),
                                                                               QStringLiteral("PrintPrev"), {});
    EXPECT_FALSE(stored.isEmpty()) << "stored when the preview closes";

    // State 0 is a stored normal window, 1 a stored minimized one.
    for (const auto& [state, maximized] : {std::pair{QStringLiteral("0"), false}, std::pair{QStringLiteral("1"), true}}) {
        platform::IniFile settings(store::SettingsFile);
        settings.writeString(QStringLiteral("Windowpos"), QStringLiteral("PrintPrev"),
                             QStringLiteral("40#50#700#500#") + state);
        // Written to disk before the next preview is built, because that preview reads the
        // settings file when it opens.
        ASSERT_TRUE(settings.updateFile());
        output::TF_Preview preview;
        EXPECT_EQ(preview.windowState().testFlag(Qt::WindowMaximized), maximized)
            << "stored state " << state.toStdString();
    }
}

}  // namespace

/*
 * Exercises TF_PrintMail, the print preview for HTML: laying a page out on A4, choosing and
 * storing the zoom, printing page ranges to PDF, finding pictures, and the help window's print
 * button. The preview helper sets htm, queues a modal answer that runs the check while the window
 * is open and then cancels, and calls ShowModal, so every check sees the laid-out PrintDoc and
 * PreviewPanel. Settings go to a temporary kv.cfg, which carries the zoom index and the window
 * position from one preview to the next within a test.
 */
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "output/fPrintHTML.h"
#include "output/help_archive_writer.h"
#include "output/uHelpHtmFMX.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/pdf_file.h"
#include "tests/support/scripted_interaction.h"

using namespace output;

namespace {

class PrintHtml : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        store::SettingsFile = tmp.filePath("kv.cfg");
        // ExeDir is a real bin folder, so the picture test can put a file beside the program.
        store::ExeDir = tmp.filePath("bin");
        ASSERT_TRUE(QDir().mkpath(store::ExeDir));
    }

    // Shows a preview of html modally; `check` looks at it while it is open, after
    // `scriptWhileOpen` scripted what it will ask.
    void preview(const QString& html, const std::function<void(TF_PrintMail&)>& check,
                 const std::function<void()>& scriptWhileOpen = {}) {
        TF_PrintMail window;
        window.htm = html;
        // The answer runs while ShowModal is inside its loop, so the window is fully built and
        // laid out; returning mrCancel ends the loop.
        scripted->expectModal([&](QDialog&) {
            check(window);
            return int(platform::mrCancel);
        });
        // Runs after the modal answer is queued and before the window opens, so the messages or
        // print dialogs that the check triggers find their scripted answers.
        if (scriptWhileOpen)
            scriptWhileOpen();
        window.ShowModal();
    }

    // Each paragraph fills about a line, so 150 of them run over several A4 pages, while a short
    // page fits on one.
    static QString longPage(int paragraphs) {
        QString html = "<html><body><h1>Buchungen</h1>";
        for (int i = 1; i <= paragraphs; ++i)
            html += QString("<p>Absatz %1 mit etwas Text, der eine Zeile füllt.</p>").arg(i);
        return html + "</body></html>";
    }

    // Scans pixel by pixel and stops at the first match; an empty image gives false.
    static bool hasColour(const QImage& image, const std::function<bool(QColor)>& wanted) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (wanted(image.pixelColor(x, y)))
                    return true;
        return false;
    }

    QTemporaryDir tmp;
    ScriptedInteractionScope scripted;
};

// Qt's lightness runs from 0 to 255, and anything under 100 counts as ink.
bool dark(QColor c) { return c.lightness() < 100; }

}  // namespace

TEST_F(PrintHtml, LongPageIsLaidOutOnSeveralA4PagesAndShownAtTheStoredZoom) {
    preview(longPage(150), [](TF_PrintMail& w) {
        ASSERT_TRUE(w.PrintDoc);
        const int pages = w.PrintDoc->pageCount();
        EXPECT_GE(pages, 3);
        // A height-to-width ratio within 0.001 of 297/210 checks both format and portrait
        // orientation.
        EXPECT_NEAR(w.PrintDoc->pageSize().height() / w.PrintDoc->pageSize().width(), 297.0 / 210.0, 0.001);
        // With no stored zoom, the list shows its design value 60, so pages are drawn at 60
        // percent and a page's width comes out at 0.6 of the PrintDoc width, within a pixel.
        EXPECT_EQ(w.Zoombox->currentText(), "60");
        EXPECT_EQ(w.PreviewPanel->pageCount(), pages);
        EXPECT_EQ(w.PreviewPanel->zoom(), 60);
        EXPECT_NEAR(w.PreviewPanel->pageRect(0).width(), w.PrintDoc->pageSize().width() * 0.6, 1.0);

        // Every page carries text, and the page pictures answer only for real pages.
        for (int page = 0; page < pages; ++page)
            EXPECT_TRUE(hasColour(w.PreviewPanel->pagePicture(page), dark)) << page;
        // Page pictures are named by their page number as text, counting from 0.
        const QImage first = w.PreviewPanelGetImageObject("0");
        EXPECT_EQ(first.size(), w.PrintDoc->pageSize().toSize());
        EXPECT_EQ(first.pixelColor(2, 2), QColor(Qt::white));  // the margin stays blank
        // Negative numbers, one past the last page, text that is not a number and an empty name
        // all give a null image.
        for (const QString& url : {QString("-1"), QString::number(pages), QString("x"), QString()})
            EXPECT_TRUE(w.PreviewPanelGetImageObject(url).isNull()) << url.toStdString();
    });
}

TEST_F(PrintHtml, ShortPageIsOnePage) {
    preview("<p>Kurz</p>", [](TF_PrintMail& w) { EXPECT_EQ(w.PrintDoc->pageCount(), 1); });
}

TEST_F(PrintHtml, ChosenZoomAppliesWhenTheListClosesAndIsKeptForTheNextPreview) {
    preview(longPage(20), [](TF_PrintMail& w) {
        w.Zoombox->setCurrentIndex(9);
        EXPECT_EQ(w.PreviewPanel->zoom(), 60);  // not before the list closes
        // Closing the list reads index 9, whose text is "100", so pages are drawn at full width.
        w.ZoomboxClosePopup();
        EXPECT_EQ(w.PreviewPanel->zoom(), 100);
        EXPECT_EQ(w.PreviewPanel->pageRect(0).width(), qRound(w.PrintDoc->pageSize().width()));
    });
    // The list index, not the percentage, is stored, and the window position is stored as well.
    EXPECT_EQ(store::ReadIniInteger("Print", "Zoom", 99), 9);
    EXPECT_NE(store::ReadIniString("Windowpos", "PrintMail", ""), "");

    // The next preview starts from the stored index.
    preview(longPage(20), [](TF_PrintMail& w) {
        EXPECT_EQ(w.Zoombox->currentText(), "100");
        EXPECT_EQ(w.PreviewPanel->zoom(), 100);
    });
}

TEST_F(PrintHtml, StoredZoomOutsideTheListKeepsTheDesignZoom) {
    struct Case {
        int stored;
        int index;
    } const cases[] = {{10, 5}, {-1, -1}, {3, 3}};
    for (const Case& c : cases) {
        store::WriteIniInteger("Print", "Zoom", c.stored);
        TF_PrintMail window;
        EXPECT_EQ(window.Zoombox->currentIndex(), c.index) << c.stored;
        EXPECT_EQ(window.Zoombox->currentText(), c.index < 0 ? "60" : window.Zoombox->itemText(c.index));
    }
}

TEST_F(PrintHtml, TypedZoomIsUsedAndStoredAsNoItem) {
    preview(longPage(5), [](TF_PrintMail& w) {
        w.Zoombox->setEditText("75");
        w.ZoomboxClosePopup();
        EXPECT_EQ(w.PreviewPanel->zoom(), 75);
    });
    // A typed value matches no item, so -1 is stored, which a later window treats as the design
    // zoom.
    EXPECT_EQ(store::ReadIniInteger("Print", "Zoom", 99), -1);
}

TEST_F(PrintHtml, ZoomThatIsNoNumberOrOutOfRangeIsReportedAndThePreviewStays) {
    preview(
        longPage(5),
        [](TF_PrintMail& w) {
            w.Zoombox->setEditText("abc");
            w.ZoomboxClosePopup();
            EXPECT_EQ(w.PreviewPanel->zoom(), 60);
            w.Zoombox->setEditText("100000");
            w.ZoomboxClosePopup();
            EXPECT_EQ(w.PreviewPanel->zoom(), 60);
        },
        [&] {
            // Text that is not a number and a value above 400 each give one error and leave the
            // zoom at 60.
            scripted->expectMessage(platform::MessageKind::Error, "'abc' ist kein gültiger Integerwert.");
            scripted->expectMessage(platform::MessageKind::Error, "Zoom von 10 bis 400");
        });
}

TEST_F(PrintHtml, ClosingTheZoomListAppliesTheChosenItem) {
    preview(longPage(5), [](TF_PrintMail& w) {
        w.Zoombox->showPopup();
        w.Zoombox->setCurrentIndex(1);
        w.Zoombox->hidePopup();
        // The closing popup is handled through the event loop, so pending events are processed
        // before index 1, shown as 20, is read back.
        QCoreApplication::processEvents();
        EXPECT_EQ(w.PreviewPanel->zoom(), 20);
    });
}

TEST_F(PrintHtml, PrintingWritesOneSheetPerPageWithinTheChosenRange) {
    const QString all = tmp.filePath("alle.pdf");
    const QString second = tmp.filePath("zweite.pdf");
    int pages = 0;
    preview(
        longPage(150),
        [&](TF_PrintMail& w) {
            pages = w.PrintDoc->pageCount();
            // The three clicks use the three scripted dialogs in order: all pages, page 2 only,
            // then a cancelled dialog.
            w.bnPrint->click();
            w.bnPrint->click();
            w.bnPrint->click();
        },
        [&] {
            scripted->expectPrintDialog(true, [&](QPrinter& printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(all);
            });
            scripted->expectPrintDialog(true, [&](QPrinter& printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(second);
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(2, 2);
            });
            scripted->expectPrintDialog(false, [&](QPrinter& printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(tmp.filePath("nie.pdf"));
            });
        });
    EXPECT_EQ(testing_pdf::pageCount(all), pages);
    EXPECT_EQ(testing_pdf::pageCount(second), 1);
    EXPECT_FALSE(QFile::exists(tmp.filePath("nie.pdf")));
    // Every dialog, the cancelled one included, records a page range; the last one runs from 1 to
    // pages, the whole document counted from 1.
    ASSERT_EQ(scripted->printPageRanges().size(), 3u);
    EXPECT_EQ(scripted->printPageRanges().back(), std::make_pair(1, pages));
}

TEST_F(PrintHtml, ImagesAreLookedForBesideTheProgramThenAtTheirOwnAddress) {
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(store::ExeDir + "/rot.png"));
    QImage blue(40, 40, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString bluePath = tmp.filePath("blau.png");
    ASSERT_TRUE(blue.save(bluePath));

    preview(QString("<p><img src=\"rot.png\"> <img src=\"%1\"> <img src=\"fehlt.png\"></p>").arg(bluePath),
            [&](TF_PrintMail& w) {
                // rot.png is found beside the program, the absolute path is used as given, and a
                // name found in neither place yields empty data.
                EXPECT_FALSE(w.PreviewPanelGetImage("rot.png").isEmpty());
                EXPECT_FALSE(w.PreviewPanelGetImage(bluePath).isEmpty());
                EXPECT_TRUE(w.PreviewPanelGetImage("fehlt.png").isEmpty());
                // Both pictures that were found are drawn on page 0.
                const QImage page = w.PreviewPanelGetImageObject("0");
                EXPECT_TRUE(hasColour(page, [](QColor c) { return c == QColor(Qt::red); }));
                EXPECT_TRUE(hasColour(page, [](QColor c) { return c == QColor(Qt::blue); }));
            });
}

TEST_F(PrintHtml, InlineImagesOfAHelpPageArePrinted) {
    QImage green(30, 30, QImage::Format_RGB32);
    green.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    green.save(&buffer, "PNG");
    // This data URL form is the one the help window uses for archive pictures, as its own test
    // shows.
    preview(QString("<p><img src=\"data:image/bitmap;base64,%1\"></p>").arg(QString::fromLatin1(png.toBase64())),
            [&](TF_PrintMail& w) {
                EXPECT_TRUE(hasColour(w.PreviewPanelGetImageObject("0"),
                                      [](QColor c) { return c == QColor(Qt::green); }));
            });
}

TEST_F(PrintHtml, HelpWindowPrintsItsShownPageThroughThePreview) {
    store::HelpFile = tmp.filePath("Kolvarent.cHelp");
    // The help settings share the file with the preview settings.
    store::HelpSettingsFile = store::SettingsFile;
    ASSERT_TRUE(writeHelpArchive(store::HelpFile, {{"Inhalt.toc", "<b>Hilfe</b>\n"},
                                                   {"seite.htm", "<html><body><p>Kontoauszug</p></body></html>"}}));
    // After this the help window's print button opens the preview, and setHelpPrintHandler({}) at
    // the end removes that handler again for later tests.
    installHtmlPrintPreview();
    std::unique_ptr<THelpForm> help = BuildHelpWindow();
    help->LoadTopic("seite.htm");

    scripted->expectModal(
        [](QDialog& dialog) {
            // The answer receives the dialog as its base class and casts it to check the title,
            // the HTML passed in and its single page.
            auto& preview = dynamic_cast<TF_PrintMail&>(dialog);
            EXPECT_EQ(preview.windowTitle(), "Drucke Hilfetext");
            EXPECT_TRUE(preview.htm.contains("Kontoauszug"));
            EXPECT_EQ(preview.PrintDoc->pageCount(), 1);
            return int(platform::mrCancel);
        },
        "TF_PrintMail");
    help->bnPrint->click();
    setHelpPrintHandler({});
}

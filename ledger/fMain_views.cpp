// The four views, their refresh, the column widths, the style and the menu's dialogs.

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>

#include "ledger/column_widths.h"
#include "ledger/fMain.h"
#include "platform/interaction.h"
#include "platform/text_file.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"

namespace ledger {

namespace {

// View buttons get the design width minus this narrowing, which makes each 90 pixels wide with
// these numbers.
constexpr int ViewButtonDesignWidth = 100;
constexpr int ViewButtonNarrowing = 10;
constexpr int GlyphSize = 24;

// Page indexes of nbAktion in tab order. showView passes them to setCurrentIndex.
enum ViewPage { PageBuchungen = 0, PageKategorien = 1, PageEmpfaenger = 2, PageAuswertung = 3 };

// Collects every header section's current pixel size, in order, as doubles for billColumnWidths.
QList<double> sectionWidths(const QHeaderView* header) {
    QList<double> widths;
    for (int i = 0; i < header->count(); ++i)
        widths << header->sectionSize(i);
    return widths;
}

}  // namespace

void TFrm_Main::showView(int page, QToolButton* button) {
    // Switches the page and checks its button, then calls nbAktionPageChanged itself so the page's
    // data is loaded.
    nbAktion->setCurrentIndex(page);
    button->setChecked(true);  // the exclusive group releases the other three
    nbAktionPageChanged();
}

void TFrm_Main::bnBuchungClick() { showView(PageBuchungen, bnBuchung); }
void TFrm_Main::bnKatClick() { showView(PageKategorien, bnKat); }
void TFrm_Main::bnEmpfClick() { showView(PageEmpfaenger, bnEmpf); }
void TFrm_Main::bnAuswClick() { showView(PageAuswertung, bnAusw); }

// Each menu entry checks the matching view button and then takes the same path as a click on it.
void TFrm_Main::Umsatzabfrage1Click() {
    bnBuchung->setChecked(true);
    bnBuchungClick();
}

void TFrm_Main::Kategorien1Click() {
    bnKat->setChecked(true);
    bnKatClick();
}

void TFrm_Main::Empfnger1Click() {
    bnEmpf->setChecked(true);
    bnEmpfClick();
}

void TFrm_Main::Auswertung1Click() {
    bnAusw->setChecked(true);
    bnAuswClick();
}

void TFrm_Main::nbAktionPageChanged() {
    // Picks what to reload by the current tab's caption, not its index. The category page reloads
    // the categories. The payee page refills its list and selects the first entry when there is
    // one. The evaluation is updated after any page.
    const QString page = nbAktion->tabText(nbAktion->currentIndex());
    if (page == QLatin1String("Kategorien")) {
        Reloadkats();
    } else if (page == QLatin1String("Empfaenger")) {
        showPayees();
        if (lbEmpfaenger->count() > 0)
            lbEmpfaenger->setCurrentRow(0);
    }
    EvaluationViewChanged();
}

void TFrm_Main::bnBuchungApplyStyleLookup(QToolButton* button) {
    // Derived from the design width, not the current one, so that every further
    // application of a style leaves the button as it is.
    button->setFixedWidth(ViewButtonDesignWidth - ViewButtonNarrowing);
    button->setIconSize(QSize(GlyphSize, GlyphSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A glyph is set only when the button has no icon yet, so an icon set earlier is kept. The
    // four view buttons each get their own standard icon, and any other button gets the info view
    // icon.
    if (button->icon().isNull()) {
        const QStyle::StandardPixmap glyph = button == bnBuchung ? QStyle::SP_FileDialogDetailedView
                                             : button == bnKat   ? QStyle::SP_DirIcon
                                             : button == bnEmpf  ? QStyle::SP_DirHomeIcon
                                                                 : QStyle::SP_FileDialogInfoView;
        button->setIcon(style()->standardIcon(glyph));
    }
}

void TFrm_Main::FormResize() {
    // The name column (column 1) takes what columns 0 and 2 leave. It is resized only when there
    // are at least three columns.
    if (sgKatResult->columnCount() >= 3)
        sgKatResult->setColumnWidth(1, katResultNameWidth(sgKatResult->width(), sgKatResult->columnWidth(0),
                                                          sgKatResult->columnWidth(2)));

    // The booking text column is found by its header title, and the widths of all other columns
    // are summed for resultTextWidth. Without a Buchungstext header nothing is resized.
    int textColumn = -1;
    double others = 0;
    const QAbstractItemModel* results = sgResult->model();
    for (int i = 0; i < results->columnCount(); ++i) {
        if (results->headerData(i, Qt::Horizontal).toString() == QLatin1String("Buchungstext"))
            textColumn = i;
        else
            others += sgResult->columnWidth(i);
    }
    if (textColumn >= 0)
        sgResult->setColumnWidth(textColumn, resultTextWidth(sgResult->width(), others));

    QHeaderView* header = sgBill->horizontalHeader();
    // billColumnWidths gets the current section sizes, the grid width and whether payees are
    // shown. Only sections whose size differs are resized.
    const QList<int> widths = billColumnWidths(sectionWidths(header), sgBill->width(), store::ShowEmpf);
    for (int i = 0; i < widths.size(); ++i)
        if (header->sectionSize(i) != widths.at(i))
            header->resizeSection(i, widths.at(i));
}

QString TFrm_Main::SelectSavedPrinter() {
    const QStringList printers = platform::ui().printerNames();
    // With no printer installed the name is empty. Otherwise the setting defaults to ActivePrinter
    // when it is installed, else to the first printer. ActivePrinter takes the stored name only
    // when that name matches an installed printer exactly.
    if (printers.isEmpty())
        return {};
    const QString active = printers.contains(ActivePrinter) ? ActivePrinter : printers.first();
    QString name = store::ReadIniString(QStringLiteral("Drucken"), QStringLiteral("ActivePrinter"), active);
    if (name.isEmpty())
        name = active;
    if (printers.contains(name, Qt::CaseSensitive))
        ActivePrinter = name;
    return name;
}

void TFrm_Main::Inhalt1Click() {
    store::ShowHelp(QStringLiteral("index.htm"), nullptr);
}

QString StyleFileFromSetting(const QString& value) {
    // A value is kept only if it contains .style, case-sensitive. For example, blue.style stays,
    // while blue.css or an empty value gives DefaultStyleFile.
    return value.contains(QLatin1String(".style"), Qt::CaseSensitive) ? value : DefaultStyleFile;
}

void ReadStyleFileSetting() {
    store::StyleFile = StyleFileFromSetting(
        store::ReadIniString(QStringLiteral("Design"), QStringLiteral("Menu"), DefaultStyleFile));
}

void ApplyStyle(const QString& StyleName) {
    // StyleFile takes the requested name before any check, even when nothing is applied. A name
    // with a folder part is refused because its fileName differs, for example sub/dark.style gives
    // dark.style. A file that cannot be read leaves the current style sheet in place.
    store::StyleFile = StyleName;
    // Only a file inside the resources folder: the name comes from the settings file.
    if (StyleName.isEmpty() || QFileInfo(StyleName).fileName() != StyleName)
        return;
    const auto style = platform::readFileBytes(store::IncludeTrailingSlash(store::ResourcesDir) + StyleName,
                                               platform::ListFileLimit);
    if (!style)
        return;
    qApp->setStyleSheet(platform::decodeText(*style));
}

}  // namespace ledger

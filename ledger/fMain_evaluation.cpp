// The "Auswertung" page: filters, the evaluation run and its result views.

#include <QSignalBlocker>
#include <algorithm>

#include "ledger/evaluation_keys.h"
#include "ledger/fChooseKat.h"
#include "ledger/fMain.h"
#include "ledger/persons.h"
#include "output/FrameBarChart.h"
#include "output/evaluation.h"
#include "output/fZeitber.h"
#include "platform/bidi_isolate.h"
#include "platform/formats.h"
#include "platform/guard.h"
#include "platform/interaction.h"
#include "platform/room.h"
#include "store/data.h"

namespace ledger {

namespace {

const QString EvaluationPage = QStringLiteral("Auswertung");
constexpr int DefaultTimeIndex = 1;  // "Aktuelles Jahr"
constexpr int ActiveColumn = 0;
constexpr int LinkColumn = 6;

QTableWidgetItem* textItem(const QString& text, bool alignRight = false) {
    auto* item = new QTableWidgetItem(text);
    if (alignRight)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A check mark the user toggles by a click on the cell, not by the item itself.
QTableWidgetItem* activeItem(bool active) {
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(active ? Qt::Checked : Qt::Unchecked);
    return item;
}

void showCategorySums(QTableWidget* grid, const output::CategoryEntries& entries) {
    grid->setRowCount(int(entries.size()));
    for (int row = 0; row < int(entries.size()); ++row) {
        const output::CategoryEntry& entry = entries.at(row);
        grid->setItem(row, ActiveColumn, activeItem(entry.active));
        grid->setItem(row, 1, textItem(platform::isolated(entry.name)));
        grid->setItem(row, 2, textItem(output::shortAmountText(entry.cents), true));
    }
    grid->viewport()->update();
}

void showResultLines(QTableWidget* grid, const std::vector<output::ResultLine>& lines) {
    // An item with its data and the model's slot for it take about half this; the rest
    // leaves room for what the view adds on top.
    constexpr size_t BytesPerItem = 512;
    platform::requireRoom(lines.size() * size_t(grid->columnCount()) * BytesPerItem);
    grid->setUpdatesEnabled(false);
    grid->setRowCount(0);
    grid->setRowCount(int(lines.size()));
    // Each item set would tell the view to repaint its cell; the whole view is repainted
    // once instead.
    const QSignalBlocker quietModel(grid->model());
    for (int row = 0; row < int(lines.size()); ++row) {
        const output::ResultLine& line = lines.at(row);
        grid->setItem(row, 0, textItem(line.beleg));
        grid->setItem(row, 1, textItem(line.datum));
        grid->setItem(row, 2, textItem(platform::isolated(line.person)));
        grid->setItem(row, 3, textItem(platform::isolated(line.text)));
        grid->setItem(row, 4, textItem(platform::isolated(line.category)));
        grid->setItem(row, 5, textItem(line.amount, true));
        grid->setItem(row, LinkColumn, textItem(line.link, true));
    }
    grid->setUpdatesEnabled(true);
    grid->viewport()->update();
}

// A run that stopped early says so wherever its total is shown.
QString withStopNote(const QString& text, const output::EvaluationResult& result) {
    if (result.stopReason.isEmpty())
        return text;
    return text + QStringLiteral(" – Die Auswertung ist unvollständig: ") + result.stopReason;
}

// The filter's items: its two modes, then the main categories; the choice shown stays.
void showCategoryFilters(QComboBox* box, const output::CategoryEntries& mains) {
    QStringList items{output::AllMainCategories, output::ChosenCategoriesMode};
    for (const output::CategoryEntry& main : mains)
        items.append(main.name);
    QStringList shownItems;
    for (int i = 0; i < box->count(); ++i)
        shownItems.append(box->itemText(i));
    if (shownItems == items)
        return;
    const QString shown = box->currentText();
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(std::max(0, box->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive)));
}

void feedChart(output::TFrBarChart* chart, const QString& header, const output::CategoryEntries& entries) {
    chart->RandomColor = true;
    std::vector<std::pair<QString, QString>> rows;
    for (const output::ChartRow& row : output::chartRows(entries))
        rows.emplace_back(row.name, row.value);
    chart->setDataList(rows);
    chart->ChartHeader->setText(header);
    chart->UpdateChart();
}

}  // namespace

void TFrm_Main::InitEvaluationPage() {
    PnBitmap->hide();
    sgResult->setColumnHidden(LinkColumn, true);
    sgKatResult->setRowCount(0);

    bind(bnUpdate, &TFrm_Main::bnUpdateClick);
    bind(bnChartKopie, &TFrm_Main::bnChartKopieClick);
    // A choice in a filter's list, also of the item already shown, runs the evaluation.
    const auto onChoice = [this](QComboBox* box, void (TFrm_Main::*handler)(), const QString& dialogItem = {}) {
        connect(new ComboChoice(box, dialogItem), &ComboChoice::chosen, this, platform::guardedSlot(this, handler));
    };
    onChoice(cbTime, &TFrm_Main::cbTimeClosePopup);
    onChoice(cbPersons, &TFrm_Main::cbPersonsClosePopup);
    onChoice(cbSearchType, &TFrm_Main::cbSearchTypeClosePopup);
    onChoice(cbKat, &TFrm_Main::cbKatClosePopup, output::ChosenCategoriesMode);
    new SpaceClicksCell(sgKatResult);
    connect(sgKatResult, &QTableWidget::cellClicked, this, [this](int row, int column) {
        platform::guarded(this, [&] { sgKatResultCellClick(column, row); });
    });
    // Kept in step, so the shut-down stores what the box shows once it was applied.
    connect(FrBarChart1->cbShowDatalist, &QCheckBox::toggled, this,
            [](bool checked) { store::ShowChartDataList = checked; });
}

void TFrm_Main::EvaluationViewChanged() {
    if (store::FirstPageChange) {
        store::FirstPageChange = false;
        // The frame shows its data grid whenever the box is ticked.
        if (store::ShowChartDataList)
            FrBarChart1->cbShowDatalist->setChecked(true);
    }
    if (nbAktion->tabText(nbAktion->currentIndex()) != EvaluationPage)
        return;
    SetupEvaluation();
    bnUpdateClick();
}

void TFrm_Main::SetupEvaluation() {
    KatWahl = output::mainCategoryEntries(store::CategoryList.items());
    KatWahlMode = output::AllMainCategories;
    showCategoryFilters(cbKat, KatWahl);

    // Taken over once: later changes of the persons list no longer reach the filter.
    if (isVisible() && cbPersons->count() == 1) {
        cbPersons->clear();
        cbPersons->addItem(output::AllPersons);
        cbPersons->addItems(personNamesFromText(store::PersonNames));
        cbPersons->setCurrentIndex(0);
    }
    cbKat->setCurrentIndex(0);
}

void TFrm_Main::followCategoryList() {
    // A load, "Neu", a booking or a category command since the entries were built counts
    // in this run as it would after entering the page again.
    if (store::BookingList && store::BookingList->changeCount() != BookingCategoriesMerged) {
        AddBookingCategories();
        BookingCategoriesMerged = store::BookingList->changeCount();
    }
    const QStringList& categories = store::CategoryList.items();
    const output::CategoryEntries mains = output::mainCategoryEntries(categories);
    // The user's own choice of "Auswahl..." stays as it is; switched-off entries stay off.
    if (KatWahlMode == output::AllMainCategories)
        KatWahl = output::withActiveFlagsOf(mains, KatWahl);
    else if (KatWahlMode != output::ChosenCategoriesMode)
        KatWahl = output::withActiveFlagsOf(output::subCategoryEntries(categories, KatWahlMode), KatWahl);
    showCategoryFilters(cbKat, mains);
}

void TFrm_Main::bnUpdateClick() {
    followCategoryList();
    const QDate today = platform::ui().today();
    output::EvaluationQuery query;
    query.period = output::periodFor(cbTime->currentText(), today, {vonZeit, bisZeit});
    query.person = cbPersons->currentText();
    // The box may show "Auswahl..." stepped onto but not chosen.
    query.categoryMode = KatWahlMode;
    query.income = cbSearchType->currentText() == output::IncomeType;
    query.personNames = personNamesFromText(store::PersonNames);
    query.today = today;

    const auto [result, repeated] = Evaluations.run(*store::BookingList, KatWahl, query);

    showCategorySums(sgKatResult, KatWahl);
    lbAuswertungSumme->setText(withStopNote(QStringLiteral("Summe: ") + platform::formatCents(result.totalCents) +
                                                u' ' + store::CurrencySymbol,
                                            result));
    feedChart(FrBarChart1,
              withStopNote(output::chartHeader(cbSearchType->currentText(), query.categoryMode, query.period,
                                               result.totalCents),
                           result),
              KatWahl);
    // Rebuilding the grid is most of a run's time; a repeated result is already shown.
    if (!repeated || sgResult->rowCount() != int(result.lines.size()))
        showResultLines(sgResult, result.lines);
    lbPersons->clear();
    for (const output::PersonSum& sum : result.persons)
        lbPersons->addItem(platform::isolated(sum.name) + QStringLiteral(": ") + output::shortAmountText(sum.cents));
}

void TFrm_Main::cbTimeClosePopup() {
    if (cbTime->currentText() == output::CustomPeriod) {
        output::TF_Zeitbereich dialog;
        if (vonZeit.isValid()) {
            dialog.MaskEdit1->setDate(vonZeit);
            dialog.MaskEdit2->setDate(bisZeit);
        }
        if (dialog.ShowModal() == platform::mrOk) {
            vonZeit = dialog.fromDate();
            bisZeit = dialog.toDate();
        } else if (!vonZeit.isValid()) {
            cbTime->setCurrentIndex(DefaultTimeIndex);
        }
    }
    bnUpdateClick();
}

void TFrm_Main::cbPersonsClosePopup() {
    bnUpdateClick();
}

void TFrm_Main::cbSearchTypeClosePopup() {
    bnUpdateClick();
}

void TFrm_Main::cbKatClosePopup() {
    const QString mode = cbKat->currentText();
    const QStringList& categories = store::CategoryList.items();
    if (mode == output::AllMainCategories) {
        KatWahl = output::mainCategoryEntries(categories);
        KatWahlMode = mode;
    } else if (mode == output::ChosenCategoriesMode) {
        TF_ChooseKat chooser;
        if (chooser.ShowModal() == platform::mrOk) {
            KatWahl = output::chosenCategoryEntries(chooser.tickedCategories());
            KatWahlMode = mode;
        } else {
            // The filter goes back to the mode its entries were built for.
            cbKat->setCurrentIndex(std::max(0, cbKat->findText(KatWahlMode, Qt::MatchExactly | Qt::MatchCaseSensitive)));
        }
    } else {
        KatWahl = output::subCategoryEntries(categories, mode);
        KatWahlMode = mode;
    }
    bnUpdateClick();
}

void TFrm_Main::sgKatResultCellClick(int Column, int Row) {
    if (Column != ActiveColumn || Row < 0 || Row >= int(KatWahl.size()))
        return;
    output::CategoryEntry& entry = KatWahl.at(Row);
    entry.active = !entry.active;
    if (QTableWidgetItem* item = sgKatResult->item(Row, ActiveColumn))
        item->setCheckState(entry.active ? Qt::Checked : Qt::Unchecked);
    sgKatResult->viewport()->update();
}

void TFrm_Main::bnChartKopieClick() {
    FrBarChart1->CopyToClipboardBitmap();
}

}  // namespace ledger

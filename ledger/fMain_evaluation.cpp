// The "Auswertung" page: filters, the evaluation run and its result views.

#include <QApplication>
#include <QSignalBlocker>
#include <algorithm>

#include "ledger/evaluation_keys.h"
#include "ledger/evaluation_result_model.h"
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
#include "store/data.h"

namespace ledger {

namespace {

const QString EvaluationPage = QStringLiteral("Auswertung");
constexpr int DefaultTimeIndex = 1;  // "Aktuelles Jahr"
constexpr int ActiveColumn = 0;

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

// The box shows the mode whose entries ran, also after a step onto "Auswahl..." that
// chose nothing.
void showMode(QComboBox* box, const QString& mode) {
    const int index = box->findText(mode, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 || index == box->currentIndex())
        return;
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(index);
}

// What a run shows, all worked out before any view changes: a run that stops for memory
// leaves every view with the run before.
struct ShownRun {
    std::shared_ptr<const output::EvaluationResult> result;
    output::CategoryEntries entries;
    QString total;
    QString chartHeader;
    std::vector<std::pair<QString, QString>> chartRows;
    QStringList persons;
};

}  // namespace

void TFrm_Main::InitEvaluationPage() {
    PnBitmap->hide();
    ResultModel = new EvaluationResultModel(sgResult);
    sgResult->setModel(ResultModel);
    sgResult->setColumnHidden(EvaluationResultModel::Link, true);
    // Queued: the change is seen in the middle of a command (its grid refresh, a paint).
    connect(ResultModel, &EvaluationResultModel::ledgerChanged, this, &TFrm_Main::EvaluationLedgerChanged,
            Qt::QueuedConnection);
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

    ShownRun run;
    run.entries = KatWahl;
    run.result = Evaluations.run(*store::BookingList, run.entries, query).result;
    const output::EvaluationResult& result = *run.result;
    run.total = withStopNote(
        QStringLiteral("Summe: ") + platform::formatCents(result.totalCents) + u' ' + store::CurrencySymbol, result);
    run.chartHeader = withStopNote(
        output::chartHeader(cbSearchType->currentText(), query.categoryMode, query.period, result.totalCents), result);
    for (const output::ChartRow& row : output::chartRows(run.entries))
        run.chartRows.emplace_back(row.name, row.value);
    for (const output::PersonSum& sum : result.persons)
        run.persons.append(platform::isolated(sum.name) + QStringLiteral(": ") + output::shortAmountText(sum.cents));

    // Only shown from here on.
    KatWahl = std::move(run.entries);
    showCategorySums(sgKatResult, KatWahl);
    lbAuswertungSumme->setText(run.total);
    FrBarChart1->RandomColor = true;
    FrBarChart1->setDataList(run.chartRows);
    FrBarChart1->ChartHeader->setText(run.chartHeader);
    FrBarChart1->UpdateChart();
    ResultModel->show(std::move(run.result), store::BookingList.get());
    lbPersons->clear();
    lbPersons->addItems(run.persons);
    showMode(cbKat, KatWahlMode);
}

void TFrm_Main::EvaluationLedgerChanged() {
    if (nbAktion->tabText(nbAktion->currentIndex()) != EvaluationPage || !store::BookingList)
        return;
    // A dialog's own event loop runs this too: its command goes on once it closes.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        connect(modal, &QObject::destroyed, this, &TFrm_Main::EvaluationLedgerChanged,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
    platform::guarded(this, [this] { bnUpdateClick(); });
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
            showMode(cbKat, KatWahlMode);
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

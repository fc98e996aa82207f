// The bookings grid, its row index and the balance pass.

#include <QHeaderView>

#include "ledger/balances.h"
#include "ledger/booking_grid_model.h"
#include "ledger/evaluation_result_model.h"
#include "ledger/fMain.h"
#include "ledger/row_index_build.h"
#include "ledger/sort_header_view.h"
#include "ledger/sort_keys.h"
#include "platform/interaction.h"
#include "platform/sign_colour.h"
#include "store/data.h"

namespace ledger {

namespace {

// Wide enough for a date and for amounts into the hundred thousands.
constexpr int DefaultColumnWidth = 84;
// Design widths of "Beleg", "Person" and "Buchungstext"; the others keep the default.
constexpr std::pair<int, int> DesignWidths[] = {{0, 73}, {2, 90}, {3, 175}};

BookingGridModel* gridModel(const QTableView* grid)
{
    return static_cast<BookingGridModel*>(grid->model());
}

}  // namespace

void TFrm_Main::InitGrid()
{
    auto* header = new SortHeaderView(sgBill);
    sgBill->setHorizontalHeader(header);
    sgBill->setModel(new BookingGridModel([this](int column, int row) { return sgBillGetValue(column, row); }, sgBill));
    sgBill->setSortingEnabled(false);
    sgBill->setWordWrap(false);
    sgBill->setTextElideMode(Qt::ElideRight);
    sgBill->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultSectionSize(DefaultColumnWidth);
    for (const auto& [column, width] : DesignWidths)
        header->resizeSection(column, width);
}

void TFrm_Main::SetSortedList(const QString& SortName)
{
    // Built apart: memory that runs out on the way leaves the index the grid shows.
    store::TRowIndex index;
    buildRowIndex(index, *store::BookingList, SortName);
    store::RowIndex.swap(index);
}

void TFrm_Main::AddToIndex(const QString& SortName, qint64 Idx)
{
    addToRowIndex(store::RowIndex, *store::BookingList, SortName, Idx);
}

void TFrm_Main::SortDataList(qint64 changedRow)
{
    store::TcsvList& list = *store::BookingList;
    const std::vector<qint64> order = dateOrderOfSortedRows(list, {}, changedRow);
    // The index follows its records, so it stays whole should its rebuild fail later.
    store::TRowIndex moved = reorderedIndex(store::RowIndex, order);
    list.DataList.reorder(order);
    store::RowIndex.swap(moved);
}

void TFrm_Main::CalcMoney(RowOrder rows)
{
    const QDate today = platform::ui().today();
    const Balances balances = computeBalances(*store::BookingList, today, rows);
    writeBalances(*store::BookingList, balances.running);
    showBalances(today, balances);
}

void TFrm_Main::showBalances(const QDate& today, const Balances& balances)
{
    platform::showSignColour(lbBestand, balances.current < 0);
    lbBestand->setText(balanceLabelText(today, balances.current, store::CurrencySymbol));
    store::CurrentBalance = balances.current;
    lbBuchung->setText(periodLabelText(balances.firstDate, balances.lastDate));
}

QString TFrm_Main::sgBillGetValue(int ACol, int ARow) const
{
    const qint64 position = MapRow(ARow);
    if (ARow < 0 || ARow >= store::BookingList->DataList.size() || position < 0 || position >= store::RowIndex.count())
        return {};
    const QString field = sgBill->model()->headerData(ACol, Qt::Horizontal).toString();
    return BookingGridModel::shownText(field, store::BookingList->gfc(field, store::RowIndex.rowAt(position)));
}

void TFrm_Main::sgBillHeaderClick(int Column)
{
    const QString field = sgBill->model()->headerData(Column, Qt::Horizontal).toString();
    // The arrow moves only with an index built for it.
    SetSortedList(field);
    if (field != store::SortField)
        store::SortField = field;
    else
        store::DownSort = !store::DownSort;
    RefreshGrid();
}

void TFrm_Main::sgBillCellClick(int Column, int Row)
{
    Q_UNUSED(Column)
    Q_UNUSED(Row)
    if (store::RowIndex.count() == 0)
        return;
    const int selected = selectedGridRow();
    osb0->setText(QStringLiteral(" Buchung ") + QString::number(selected + 1) + QStringLiteral(" von ")
                  + QString::number(store::RowIndex.count()));
    if (selected >= 0)
        store::EditedRecordLine.clear();
}

void TFrm_Main::UpdateRowCount()
{
    gridModel(sgBill)->setRowCount(int(store::RowIndex.count()));
}

void TFrm_Main::RefreshGrid()
{
    gridModel(sgBill)->refresh();
    sgBill->horizontalHeader()->viewport()->update();
    // A command that changed the ledger ends here: the evaluation follows it afterwards.
    ResultModel->reportChangedLedger();
}

QString DateSortKey(const QString& D)
{
    return dateSortKey(D);
}

}  // namespace ledger

// Booking commands of the main window: new income and expense, edit, delete.

#include "ledger/booking_record.h"
#include "ledger/categories.h"
#include "ledger/fBeleg.h"
#include "ledger/fMain.h"
#include "ledger/row_index_build.h"
#include "ledger/split_parts.h"
#include "platform/formats.h"
#include "platform/guard.h"
#include "store/data.h"

namespace ledger {

namespace {

// The commands never touch a ledger that is not open (nor write to an empty name).
bool ledgerOpen() { return store::BookingList && !store::CurrentFileName.isEmpty(); }

void enterNewBooking(TFrm_Main& main, bool income) {
    if (!ledgerOpen())
        return;
    TF_Beleg dialog(&main, &main);
    dialog.SetBookingType(true, income);
    dialog.edBeleg->setText(QString::number(NextBelegNr()));
    dialog.ShowModal();
    main.RefreshGrid();
}

}  // namespace

void TFrm_Main::sbInClick() { enterNewBooking(*this, true); }

void TFrm_Main::sbOutClick() { enterNewBooking(*this, false); }

qint64 TFrm_Main::SelectedRecord() const {
    const int row = selectedGridRow();
    if (!store::BookingList || row < 0 || store::RowIndex.count() == 0)
        return -1;
    const qint64 position = MapRow(row);
    if (position < 0 || position >= store::RowIndex.count())
        return -1;
    const qint64 record = store::RowIndex.rowAt(position);
    return record < store::BookingList->DataList.size() ? record : -1;
}

void TFrm_Main::sbEditClick() {
    if (!ledgerOpen())
        return;
    const qint64 record = SelectedRecord();
    if (record < 0)
        return;
    DoEditEntry(record);
    RefreshGrid();
}

void TFrm_Main::sgBillCellDblClick(int Column, int Row) {
    Q_UNUSED(Column)
    Q_UNUSED(Row)
    sbEditClick();
}

void TFrm_Main::DoEditEntry(qint64 P) {
    if (store::BookingList->gfc(QStringLiteral("Kategorie"), P) == SplitCategory)
        EditSplittbuchung(P);
    else
        EditKontoEntry(P);
}

void TFrm_Main::EditKontoEntry(qint64 P) {
    if (!ledgerOpen() || P < 0 || P >= store::BookingList->DataList.size())
        return;
    const store::TcsvList& list = *store::BookingList;
    const auto field = [&](const char* name) { return list.gfc(QString::fromUtf8(name), P); };

    TF_Beleg dialog(this, this);
    store::EditedRecordLine.clear();
    // A record whose date does not convert shows the error box and is not opened.
    const bool filled = platform::guarded(this, [&] { dialog.dtp->setDate(platform::dateFromText(field("Datum"))); });
    if (!filled)
        return;
    dialog.edBuchung->setPlainText(field("Buchungstext"));
    const QString category = field("Kategorie");
    dialog.cbKat->setEditText(mainPart(category));
    dialog.cbUKat->setEditText(subPart(category));
    dialog.cbKatCloseup();
    const QString in = field("Ein");
    const QString out = field("Aus");
    dialog.edBetrag->setText(out.isEmpty() ? in : out);
    dialog.cbEmpfaenger->setEditText(field("Empfänger"));
    dialog.ShowPerson(field("Person"));
    dialog.edBeleg->setText(field("Beleg"));
    dialog.lbID->setText(field("ID"));
    dialog.SetBookingType(false, !in.isEmpty());
    dialog.lbType->setText(QStringLiteral("Bearbeiten"));
    dialog.SetEditedRecord(P);
    dialog.ShowModal();
}

void TFrm_Main::BookingStored(const QString& ID, qint64 changedRow) {
    // The balance pass reads the date order itself: one index, built after it.
    const QString sortedBy = store::SortField;
    SortDataList(changedRow);
    CalcMoney(RowOrder::ByDate);
    SetSortedList(sortedBy);
    UpdateRowCount();
    RefreshGrid();

    const store::TcsvList& list = *store::BookingList;
    const store::FieldKey idField = list.fieldKey(QStringLiteral("ID"));
    selectBookingWhere([&](qint64 record) { return list.value(idField, record) == ID; });
    sgBillCellClick(-1, selectedGridRow());
}

void TFrm_Main::sbDeleteClick() {
    if (!ledgerOpen())
        return;
    const qint64 record = SelectedRecord();
    if (record < 0)
        return;
    if (!platform::askYesNo(this, QStringLiteral("Wollen Sie die gewählte Buchung wirklich löschen?"),
                            platform::QuestionIcon::Question, platform::DefaultButton::No))
        return;
    // The index without the booking is made first: should the memory not hold it, the
    // memory box says so and the booking, the index and the grid stay as they were.
    store::TRowIndex remaining = indexWithoutRecord(store::RowIndex, record);
    store::BookingList->DataList.removeAt(record);
    store::RowIndex.swap(remaining);
    UpdateRowCount();
    // Should the memory not hold the balance pass, the deletion is still written below.
    platform::guarded(this, [this] { CalcMoney(); });
    // After the balance pass, so the file holds the balances without the booking. A
    // failed write is reported there; the deletion stays in memory for the next save.
    store::SaveData(store::CurrentFileName, this);
    RefreshGrid();
    showFileSize();
}

}  // namespace ledger

#include "ledger/fMain.h"

#include "ledger/booking_record.h"
#include "ledger/fSplittbuchung.h"
#include "ledger/split_parts.h"
#include "platform/formats.h"
#include "platform/guard.h"
#include "store/data.h"

namespace ledger {

void TFrm_Main::bnSplittbuchungClick() {
    {
        TF_Splittbuchung dialog(this);
        dialog.setWindowTitle(QStringLiteral("Neue Splittbuchung..."));
        if (dialog.ShowModal() == platform::mrOk)
            SaveNewSplitBooking(dialog);
    }
    RefreshGrid();
    sgBillCellClick(-1, selectedGridRow());
}

void TFrm_Main::EditSplittbuchung(qint64 P) {
    if (!store::BookingList || P < 0 || P >= store::BookingList->DataList.size())
        return;
    const store::TcsvList& list = *store::BookingList;
    TF_Splittbuchung dialog(this);
    dialog.setWindowTitle(QStringLiteral("Splittbuchung bearbeiten..."));
    dialog.edInhalt->setText(list.gfc(QStringLiteral("Buchungstext"), P));
    dialog.edSumme->setText(list.gfc(QStringLiteral("Aus"), P));
    dialog.edBeleg->setText(list.gfc(QStringLiteral("Beleg"), P));
    // A stored date that is no date shows the error box; the dialog is not shown.
    dialog.dtp->setDate(platform::dateFromText(list.gfc(QStringLiteral("Datum"), P)));
    dialog.cbSplittEmpfaenger->setEditText(list.gfc(QStringLiteral("Empfänger"), P));
    const QString parts = list.gfc(QStringLiteral("Splittbuchung"), P);
    if (!parts.isEmpty())
        dialog.SetParts(parseSplitParts(parts));
    if (dialog.ShowModal() == platform::mrOk)
        SaveEditedSplitBooking(dialog, P);
    sgBillCellClick(-1, selectedGridRow());
}

void TFrm_Main::SaveNewSplitBooking(const TF_Splittbuchung& Dialog) {
    if (!newIdLeft(this))
        return;
    store::TcsvList& list = *store::BookingList;
    ++store::MaxID;
    const QString id = QString::number(store::MaxID);
    list.DataList.append(buildSplitRecord(list, Dialog.Booking(), id));
    try {
        AddToIndex(store::SortField, list.DataList.size() - 1);
    } catch (...) {
        // A row the index lacks would never show: without room for it, no booking.
        list.DataList.removeLast();
        throw;
    }
    // Should the memory not hold the re-sort, the booking is still written below.
    platform::guarded(this, [&] {
        SortDataList(list.DataList.size() - 1);
        SetSortedList(store::SortField);
        CalcMoney(RowOrder::ByDate);
        UpdateRowCount();

        // The records moved; the new booking is found by its ID.
        const store::FieldKey idField = list.fieldKey(QStringLiteral("ID"));
        selectBookingWhere([&](qint64 record) { return list.value(idField, record) == id; });
    });
    // A failed write is reported there; the booking stays in memory for the next save.
    store::SaveData(store::CurrentFileName, this);
    RefreshGrid();
}

void TFrm_Main::SaveEditedSplitBooking(const TF_Splittbuchung& Dialog, qint64 P) {
    store::TcsvList& list = *store::BookingList;
    const QString line = updateSplitRecord(list, P, Dialog.Booking());

    // Should the memory not hold the re-sort, the edit is still written below.
    platform::guarded(this, [&] {
        SortDataList(P);
        SetSortedList(store::SortField);
        selectBookingWhere([&](qint64 record) { return list.DataList.at(record) == line; });
        CalcMoney(RowOrder::ByDate);
    });
    // After the balance pass, so the file holds the balances the edit changed.
    store::SaveData(store::CurrentFileName, this);
}

}  // namespace ledger

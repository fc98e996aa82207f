#pragma once
// A new expense in the booking dialog, its text and amount filled in, shown and active,
// with a ledger file in a temporary folder: what is left is the date, then OK.

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "ledger/fBeleg.h"
#include "ledger_rows.h"
#include "store/data.h"
#include "tests/support/scripted_interaction.h"

class BookingDateFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        store::CurrentFileName = folder.filePath("Kolvarent.kvd");
        store::MaxID = 1;
        // A year other than today's (15.06.2024), so that a kept year is told from a guessed one.
        store::DefaultBookingDate = QDateTime(QDate(2023, 6, 10), QTime(12, 0));
    }
    void TearDown() override {
        dialog.reset();
        store::BookingList.reset();
    }

    // A fresh dialog on an empty ledger; the date field shows store::DefaultBookingDate.
    platform::DateField& openNewExpense() {
        dialog.reset();
        store::BookingList = testing_ledger::emptyLedger();
        dialog = std::make_unique<ledger::TF_Beleg>();
        dialog->SetBookingType(true, false);
        dialog->edBuchung->setPlainText("Brot");
        dialog->edBetrag->setText("3");
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        return *dialog->dtp;
    }

    // "Datum" of the one booking stored, "<none>" when nothing was stored.
    static QString storedDate() {
        return store::BookingList->DataList.size() == 1 ? store::BookingList->gfc("Datum", 0) : QString("<none>");
    }

    ScriptedInteractionScope scripted;  // today is 15.06.2024
    QTemporaryDir folder;
    std::unique_ptr<ledger::TF_Beleg> dialog;
};

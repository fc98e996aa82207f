// A category typed with control characters: the booking and "StdKat.dat" store the
// same cleaned name, so the list and the bookings still match.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ledger/booking_record.h"
#include "ledger/categories.h"
#include "ledger_rows.h"
#include "platform/text_file.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"

namespace {

TEST(CategoryEntry, BookingAndCategoryFileStoreTheSameCleanedName) {
    QTemporaryDir dir;
    store::DataDir = dir.path();
    store::BookingList = testing_ledger::emptyLedger();
    store::CategoryList.clear();

    ledger::BookingInput typed;
    typed.date = QDate(2024, 6, 1);
    typed.text = QStringLiteral("Tanken");
    typed.mainCategory = QStringLiteral("Auto\u0007");
    typed.subCategory = QStringLiteral("Benzin\tSuper\r\n");
    typed.amountText = QStringLiteral("50");
    store::BookingList->DataList.append(ledger::buildBookingRecord(*store::BookingList, typed, 0, "1"));
    ASSERT_TRUE(ledger::SaveStdCategories());

    EXPECT_EQ(store::BookingList->gfc("Kategorie", 0), QStringLiteral("Auto :Benzin Super  "));
    EXPECT_EQ(platform::readTextLines(ledger::categoryFilePath()), QStringList{"Auto :Benzin Super  "});
    EXPECT_EQ(store::CategoryList.items(), QStringList{"Auto :Benzin Super  "});
}

}  // namespace

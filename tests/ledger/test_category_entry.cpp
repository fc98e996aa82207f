// A category typed with control characters: the booking and "StdKat.dat" store the
// same cleaned name, so the list and the bookings still match. A category typed key by
// key into the booking dialog is stored in the category list's spelling of it.

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ledger/booking_record.h"
#include "ledger/categories.h"
#include "ledger/fBeleg.h"
#include "ledger_rows.h"
#include "platform/text_file.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/keys.h"
#include "tests/support/main_window_fixture.h"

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

// "Café" as the list holds it, with a combining accent, and as a keyboard types it.
const QString CafeInList = QString("Cafe") + QChar(0x0301);
const QString CafeTyped = QString("Caf") + QChar(0x00E9);

// Scripts the expense dialog: main and sub-category typed key by key, each box left by
// Tab, then OK or "Abbrechen". Returns what the sub-category box offered.
QStringList typeCategoryIntoTheExpenseDialog(ScriptedInteraction& interaction, ledger::TFrm_Main& main,
                                             const QString& mainCategory, const QString& subCategory, bool ok) {
    QStringList offered;
    interaction.expectModal(
        [&](QDialog& shown) {
            auto& dialog = dynamic_cast<ledger::TF_Beleg&>(shown);
            QApplication::setActiveWindow(&dialog);
            dialog.cbKat->setFocus(Qt::TabFocusReason);
            testing_keys::typeText(dialog.cbKat, mainCategory);
            EXPECT_EQ(testing_keys::tabFromFocus(), dialog.cbUKat);
            for (int i = 0; i < dialog.cbUKat->count(); ++i)
                offered << dialog.cbUKat->itemText(i);
            testing_keys::typeText(dialog.cbUKat, subCategory);
            testing_keys::tabFromFocus();
            dialog.edBuchung->setPlainText("Beleg");
            dialog.edBetrag->setText("4");
            (ok ? dialog.bnOK : dialog.bnESC)->click();
            return ScriptedInteraction::resultOf(dialog);
        },
        "TF_Beleg");
    main.sbOutClick();
    return offered;
}

struct TypedCategory {
    const char* name;
    QString main, sub;       // typed key by key, each box left by Tab
    QStringList offered;     // the sub-category box's list once the main category is left
    QString stored;          // "Kategorie" of the new booking
};

void PrintTo(const TypedCategory& c, std::ostream* out) { *out << c.name; }

class TypedCategoryEntry : public MainWindowFixture, public testing::WithParamInterface<TypedCategory> {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(platform::writeTextLines(store::IncludeTrailingSlash(store::DataDir) + "StdKat.dat",
                                             {"Auto", "Auto:Benzin", CafeInList, CafeInList + ":Kuchen"}));
        ASSERT_TRUE(testing_ledger::saveLedger(defaultLedgerPath(), {}));
        createMainWindow();
    }
};

TEST_P(TypedCategoryEntry, TakesTheListsSpellingAndOffersTheSubCategories) {
    const TypedCategory& c = GetParam();
    const QStringList offered = typeCategoryIntoTheExpenseDialog(interaction(), window(), c.main, c.sub, true);

    EXPECT_EQ(offered, c.offered);
    ASSERT_EQ(store::BookingList->DataList.size(), 1);
    EXPECT_EQ(store::BookingList->gfc("Kategorie", 0), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, TypedCategoryEntry,
    testing::Values(
        TypedCategory{"mainAsListed", "Auto", "benzin", {"Benzin"}, "Auto:Benzin"},
        TypedCategory{"otherLetterCase", "aUTO", "BENZIN", {"Benzin"}, "Auto:Benzin"},
        TypedCategory{"newSubCategoryAsTyped", "auto", "Öl", {"Benzin"}, "Auto:Öl"},
        TypedCategory{"composedForm", CafeTyped, "", {"Kuchen"}, CafeInList},
        TypedCategory{"composedFormAndSub", QString("caf") + QChar(0x00E9), "kuchen", {"Kuchen"},
                      CafeInList + ":Kuchen"},
        TypedCategory{"mainNoListHolds", "Reisen", "Bahn", {}, "Reisen:Bahn"}),
    [](const testing::TestParamInfo<TypedCategory>& info) { return std::string(info.param.name); });

// The list knows "Wohnen" only through "Wohnen:Miete" and "wohnen:Strom". A main category
// typed in any letter case offers both sub-categories and takes the list's spelling;
// whether the dialog is taken or cancelled, the list gains no second spelling of it.
struct MainKnownBySubs {
    const char* name;
    QString main, sub;
    bool ok;
    QString stored;  // "Kategorie" of the new booking; empty when cancelled
};

void PrintTo(const MainKnownBySubs& c, std::ostream* out) { *out << c.name; }

class MainCategoryKnownBySubs : public MainWindowFixture, public testing::WithParamInterface<MainKnownBySubs> {};

TEST_P(MainCategoryKnownBySubs, OffersEverySubCategoryAndAddsNoSecondSpelling) {
    const MainKnownBySubs& c = GetParam();
    const QString listPath = store::IncludeTrailingSlash(store::DataDir) + "StdKat.dat";
    ASSERT_TRUE(platform::writeTextLines(listPath, {"Wohnen:Miete", "wohnen:Strom"}));
    ASSERT_TRUE(testing_ledger::saveLedger(defaultLedgerPath(), {}));
    ledger::TFrm_Main& main = createMainWindow();

    const QStringList offered = typeCategoryIntoTheExpenseDialog(interaction(), main, c.main, c.sub, c.ok);

    EXPECT_EQ(offered, QStringList({"Miete", "Strom"}));
    ASSERT_EQ(store::BookingList->DataList.size(), c.ok ? 1 : 0);
    if (c.ok)
        EXPECT_EQ(store::BookingList->gfc("Kategorie", 0), c.stored);
    main.bnKatClick();
    EXPECT_EQ(main.TVKat->topLevelItemCount(), 1);
    EXPECT_EQ(main.TVKat->topLevelItem(0)->text(0), "Wohnen");
    closeMainWindow();
    EXPECT_EQ(platform::readTextLines(listPath), QStringList({"Wohnen:Miete", "wohnen:Strom"}));
}

INSTANTIATE_TEST_SUITE_P(
    Typed, MainCategoryKnownBySubs,
    testing::Values(MainKnownBySubs{"capitalsTaken", "WOHNEN", "strom", true, "Wohnen:Strom"},
                    MainKnownBySubs{"lowerCaseTaken", "wohnen", "Miete", true, "Wohnen:Miete"},
                    MainKnownBySubs{"capitalsCancelled", "WOHNEN", "", false, ""}),
    [](const testing::TestParamInfo<MainKnownBySubs>& info) { return std::string(info.param.name); });

}  // namespace

// The print-period dialog on its own: the two dates typed, then OK.

#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

#include "output/fDrucken.h"
#include "store/data.h"
#include "tests/support/keys.h"
#include "tests/support/scripted_interaction.h"

namespace {

struct TypedPeriod {
    const char* name;
    platform::DateField* Ui::TF_Drucken::*field;
    QLabel* Ui::TF_Drucken::*caption;  // shown before the field
    QString keys;
    QDate from, to;   // the period after OK
    QString refused;  // the field the message names; empty when OK closes
    bool intoTheCalendar = false;  // typed while the field's calendar is open
};

class PrintPeriod : public testing::TestWithParam<TypedPeriod> {
protected:
    void SetUp() override {
        store::PrintFromDate = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
        store::PrintToDate = QDateTime(QDate(2024, 12, 31), QTime(0, 0));
    }
    ScriptedInteractionScope scripted;
};

TEST_P(PrintPeriod, OkTakesTheTypedDatesOrStaysOpenNamingTheWrongOne) {
    const TypedPeriod& typed = GetParam();
    output::TF_Drucken dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    platform::DateField* field = dialog.*typed.field;
    field->setFocus(Qt::TabFocusReason);
    if (typed.intoTheCalendar) {
        testing_keys::pressKey(field, Qt::Key_Down, {}, Qt::AltModifier);
        testing_keys::typeAtFocus(typed.keys);
    } else {
        testing_keys::typeText(field, typed.keys);
    }
    if (!typed.refused.isEmpty())
        scripted->expectMessage(platform::MessageKind::Warning,
                                "Bitte geben Sie im Feld „" + typed.refused + "“ ein gültiges Datum ein.");
    dialog.bnOK->setFocus(Qt::MouseFocusReason);  // as the click on it does first
    dialog.bnOK->click();
    EXPECT_EQ(dialog.ModalResult(), typed.refused.isEmpty() ? platform::mrOk : platform::mrNone);
    EXPECT_EQ(store::PrintFromDate.date(), typed.from);
    EXPECT_EQ(store::PrintToDate.date(), typed.to);
    if (!typed.refused.isEmpty()) {
        EXPECT_EQ(field->text(), typed.keys);
        EXPECT_EQ(dialog.focusWidget(), field);
        // The message names the field by the caption the dialog shows before it.
        EXPECT_EQ((dialog.*typed.caption)->text().remove(u':'), typed.refused);
    }
}

// Return in a field with a wrong date leaves the focus there with the date selected: the
// date typed next replaces it.
TEST_F(PrintPeriod, ADateTypedAfterTheMessageReplacesTheWrongOne) {
    output::TF_Drucken dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.dtBis->setFocus(Qt::TabFocusReason);
    testing_keys::typeText(dialog.dtBis, "31.04.2024");
    scripted->expectMessage(platform::MessageKind::Warning, "Bitte geben Sie im Feld „bis“ ein gültiges Datum ein.");
    testing_keys::typeText(dialog.dtBis, "⏎");
    ASSERT_EQ(dialog.ModalResult(), platform::mrNone);
    ASSERT_TRUE(dialog.dtBis->hasFocus());

    testing_keys::typeText(dialog.dtBis, "30.04.2024⏎");
    EXPECT_EQ(dialog.ModalResult(), platform::mrOk);
    EXPECT_EQ(store::PrintToDate.date(), QDate(2024, 4, 30));
}

INSTANTIATE_TEST_SUITE_P(
    Typed, PrintPeriod,
    testing::Values(TypedPeriod{"from", &Ui::TF_Drucken::dtVon, &Ui::TF_Drucken::Label1, "1.3.24", QDate(2024, 3, 1),
                                QDate(2024, 12, 31), {}},
                    TypedPeriod{"wrongFrom", &Ui::TF_Drucken::dtVon, &Ui::TF_Drucken::Label1, "31.02.2024",
                                QDate(2024, 1, 1), QDate(2024, 12, 31), "Drucke Buchungen im Zeitraum"},
                    TypedPeriod{"wrongTo", &Ui::TF_Drucken::dtBis, &Ui::TF_Drucken::Label2, "31.04.2024",
                                QDate(2024, 1, 1), QDate(2024, 12, 31), "bis"},
                    // Typed into the open calendar, the keys are the field's: never a day of the
                    // month the calendar shows.
                    TypedPeriod{"dayIntoTheCalendar", &Ui::TF_Drucken::dtVon, &Ui::TF_Drucken::Label1, "25",
                                QDate(2024, 1, 1), QDate(2024, 12, 31), "Drucke Buchungen im Zeitraum", true},
                    TypedPeriod{"dateIntoTheCalendar", &Ui::TF_Drucken::dtBis, &Ui::TF_Drucken::Label2,
                                "20052025", QDate(2024, 1, 1), QDate(2025, 5, 20), {}, true}),
    [](const testing::TestParamInfo<TypedPeriod>& info) { return std::string(info.param.name); });

}  // namespace

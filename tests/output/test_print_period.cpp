// The print-period dialog on its own: the two dates typed, then OK.

#include <QApplication>
#include <gtest/gtest.h>

#include "output/fDrucken.h"
#include "store/data.h"
#include "tests/support/keys.h"
#include "tests/support/scripted_interaction.h"

namespace {

struct TypedPeriod {
    const char* name;
    platform::DateField* Ui::TF_Drucken::*field;
    QString keys;
    QDate from, to;   // the period after OK
    QString refused;  // the field the message names; empty when OK closes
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
    testing_keys::typeText(field, typed.keys);
    if (!typed.refused.isEmpty())
        scripted->expectMessage(platform::MessageKind::Warning,
                                "Bitte geben Sie im Feld „" + typed.refused + "“ ein gültiges Datum ein.");
    dialog.bnOK->click();
    EXPECT_EQ(dialog.ModalResult(), typed.refused.isEmpty() ? platform::mrOk : platform::mrNone);
    EXPECT_EQ(store::PrintFromDate.date(), typed.from);
    EXPECT_EQ(store::PrintToDate.date(), typed.to);
    if (!typed.refused.isEmpty())
        EXPECT_EQ(field->text(), typed.keys);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, PrintPeriod,
    testing::Values(TypedPeriod{"from", &Ui::TF_Drucken::dtVon, "1.3.24", QDate(2024, 3, 1), QDate(2024, 12, 31), {}},
                    TypedPeriod{"wrongFrom", &Ui::TF_Drucken::dtVon, "31.02.2024", QDate(2024, 1, 1),
                                QDate(2024, 12, 31), "Zeitraum von"},
                    TypedPeriod{"wrongTo", &Ui::TF_Drucken::dtBis, "31.04.2024", QDate(2024, 1, 1),
                                QDate(2024, 12, 31), "bis"}),
    [](const testing::TestParamInfo<TypedPeriod>& info) { return std::string(info.param.name); });

}  // namespace

// The date field on its own: what the program sets replaces what was typed, and the
// marker of a text that is no date comes and goes with it.

#include <QApplication>
#include <gtest/gtest.h>

#include "platform/date_field.h"
#include "tests/support/keys.h"
#include "tests/support/scripted_interaction.h"

namespace {

// A field showing 15.06.2024 in a shown, active window.
class DateField : public testing::Test {
protected:
    void SetUp() override {
        field->setDate(QDate(2024, 6, 15));
        window.show();
        QApplication::setActiveWindow(&window);
    }

    ScriptedInteractionScope scripted;  // the field asks the clock for the year window
    QWidget window;
    platform::DateField* field = new platform::DateField(&window);
};

TEST_F(DateField, WrongTextStaysUntilADateIsTypedOrSet) {
    field->setFocus(Qt::TabFocusReason);

    // A separator right after a full day, or with nothing typed, moves nowhere.
    testing_keys::typeText(field, ".15..13.2024");
    EXPECT_EQ(field->text(), "15.13.2024");
    EXPECT_FALSE(field->enteredDate());
    EXPECT_TRUE(field->isMarkedWrong());
    testing_keys::typeText(field, "↑↓");  // stepping a text that is no date changes nothing
    EXPECT_EQ(field->text(), "15.13.2024");
    EXPECT_EQ(field->date(), QDate(2024, 6, 15));

    field->setDate(QDate(2024, 2, 29));
    EXPECT_EQ(field->text(), "29.02.2024");
    EXPECT_FALSE(field->isMarkedWrong());
    EXPECT_EQ(field->toolTip(), "");
    EXPECT_EQ(field->enteredDate(), QDate(2024, 2, 29));
}

// Shift+Tab back into the field selects the day, as Tab does, so a whole date typed
// then lands where it belongs; typed into the year section it shows as wrong instead of
// making a year of its digits.
TEST_F(DateField, AWholeDateIsNeverTakenForAYear) {
    field->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(field->currentSection(), QDateTimeEdit::DaySection);
    testing_keys::typeText(field, "1.3.2025");
    EXPECT_EQ(field->enteredDate(), QDate(2025, 3, 1));

    field->setSelectedSection(QDateTimeEdit::YearSection);
    testing_keys::typeText(field, "31.12.2024");
    EXPECT_EQ(field->text(), "01.03.31.12.2024");
    EXPECT_FALSE(field->enteredDate());
    EXPECT_TRUE(field->isMarkedWrong());

    // A separator after a finished year alone changes nothing.
    field->setDate(QDate(2024, 6, 15));
    field->setSelectedSection(QDateTimeEdit::DaySection);
    testing_keys::typeText(field, "2.7.2026.");
    EXPECT_EQ(field->enteredDate(), QDate(2026, 7, 2));
}

}  // namespace

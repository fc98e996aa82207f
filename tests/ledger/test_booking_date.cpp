// Dates typed into the booking dialog as users type them, then OK: the date stored is the
// date the field showed, or OK names the field and stores nothing.

#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "booking_date_fixture.h"
#include "tests/support/keys.h"

namespace {

using testing_keys::pressKey;
using testing_keys::turnWheel;
using testing_keys::typeAtFocus;
using testing_keys::typeText;

const QString WrongDate = "Bitte geben Sie im Feld „Datum“ ein gültiges Datum ein.";

class BookingDate : public BookingDateFixture {
protected:
    // Tabbed into, so the whole date is selected, as a user comes to it.
    platform::DateField& tabInto() {
        platform::DateField& field = openNewExpense();
        field.setFocus(Qt::TabFocusReason);
        EXPECT_EQ(field.selectedText(), field.text());
        return field;
    }

    // A click into the right part of the field, past the year.
    static void clickIntoTheYear(platform::DateField& field) {
        const QPointF at(field.width() - 30, field.height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, field.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, field.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&field, &press);
        QApplication::sendEvent(&field, &release);
    }

    static void paste(platform::DateField& field, const QString& copied) {
        QGuiApplication::clipboard()->setText(copied);
        pressKey(&field, Qt::Key_V, "\x16", Qt::ControlModifier);
    }

    // OK is refused with the warning, nothing is stored and the text stays as it is.
    void expectRefused(const QString& shown) {
        scripted->expectMessage(platform::MessageKind::Warning, WrongDate);
        dialog->bnOK->click();
        EXPECT_EQ(dialog->ModalResult(), platform::mrNone);
        EXPECT_EQ(storedDate(), "<none>");
        EXPECT_EQ(dialog->dtp->text(), shown);
        EXPECT_TRUE(dialog->dtp->isMarkedWrong());
        EXPECT_EQ(dialog->focusWidget(), dialog->dtp);
    }

    void expectStored(const QString& date) {
        dialog->bnOK->click();
        EXPECT_EQ(dialog->ModalResult(), platform::mrOk);
        EXPECT_EQ(storedDate(), date);
        EXPECT_EQ(dialog->dtp->text(), date);
    }
};

TEST_F(BookingDate, TabLeavesTheDateFieldWhileDigitsAndArrowsEditIt) {
    platform::DateField& field = tabInto();
    typeText(&field, "3.7.2023↑");
    EXPECT_EQ(field.date(), QDate(2024, 7, 3));
    pressKey(&field, Qt::Key_Tab, "\t");
    EXPECT_EQ(dialog->focusWidget(), dialog->cbKat);
    EXPECT_EQ(field.text(), "03.07.2024");

    // Shift+Tab comes back with the whole date selected, and leaves again.
    pressKey(dialog->cbKat, Qt::Key_Backtab, {}, Qt::ShiftModifier);
    EXPECT_EQ(dialog->focusWidget(), &field);
    EXPECT_EQ(field.selectedText(), "03.07.2024");
    pressKey(&field, Qt::Key_Backtab, {}, Qt::ShiftModifier);
    EXPECT_NE(dialog->focusWidget(), &field);
}

struct TypedDate {
    const char* name;
    QString keys;
    QString stored;
    int selectionStart = -1;  // with the selection's length, as a double click selects; -1: all, as Tab does
    int selectionLength = 0;
};

class TypedBookingDate : public BookingDate, public testing::WithParamInterface<TypedDate> {};

// OK right after typing, with no focus change, takes what is typed.
TEST_P(TypedBookingDate, IsStoredAsTyped) {
    platform::DateField& field = tabInto();
    if (GetParam().selectionStart >= 0)
        field.setSelection(GetParam().selectionStart, GetParam().selectionLength);
    typeText(&field, GetParam().keys);
    expectStored(GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Keys, TypedBookingDate, testing::Values(
    TypedDate{"fullStops", "15.03.2024", "15.03.2024"},
    TypedDate{"oneDigitMonth", "15.3.2024", "15.03.2024"},
    TypedDate{"oneDigitDayAndMonth", "1.3.2024", "01.03.2024"},
    TypedDate{"twoDigitYear", "01.03.24", "01.03.2024"},
    TypedDate{"twoDigitYearOfTheLastCentury", "1.3.76", "01.03.1976"},
    TypedDate{"digitsOnly", "15032024", "15.03.2024"},
    TypedDate{"digitsOnlyWithATwoDigitYear", "150324", "15.03.2024"},
    TypedDate{"numericKeypad", "15,03,2024", "15.03.2024"},
    TypedDate{"dashes", "15-3-2024", "15.03.2024"},
    // Without a year the date is in this year, as everywhere in the program.
    TypedDate{"noYearIsThisYear", "15.03", "15.03.2024"},
    TypedDate{"tabLeavesWithTheTypedDate", "15.03⇥", "15.03.2024"},
    TypedDate{"backspaceTakesBackADigit", "15.04⌫3.2024", "15.03.2024"},
    TypedDate{"backspaceTakesBackASeparator", "15.3.⌫⌫04.2024", "15.04.2024"},
    // The arrows step the part at the cursor of the date typed.
    TypedDate{"upStepsTheYearAtTheCursor", "15.03.2023↑", "15.03.2024"},
    TypedDate{"leftGoesBackToTheMonth", "15.03.2024←←←←←↓", "15.02.2024"},
    TypedDate{"monthSelectedAlone", "04", "10.04.2023", 3, 2},
    TypedDate{"beforeTheCalendarReform", "01.01.1700", "01.01.1700"},
    TypedDate{"theFirstDayOfTheYear100", "01.01.0100", "01.01.0100"},
    TypedDate{"theLastDayOfTheYear9999", "31.12.9999", "31.12.9999"}),
    [](const testing::TestParamInfo<TypedDate>& info) { return std::string(info.param.name); });

TEST_F(BookingDate, TypedTextThatIsNoDateIsKeptMarkedAndRefused) {
    // Qt would show 28.02 or the old date instead.
    for (const QString keys : {"31.02.2024", "15.13.2024⇥", "29.02.2023", "15.03.20245", "15..03.2024", "1", "15.03.202"}) {
        SCOPED_TRACE(keys.toStdString());
        typeText(&tabInto(), keys);
        expectRefused(QString(keys).remove(u'⇥'));
        EXPECT_EQ(dialog->dtp->toolTip(), "Kein gültiges Datum");
    }
}

TEST_F(BookingDate, ReturnWhileTypingPressesOkWithTheTypedDate) {
    typeText(&tabInto(), "31.02.2024");
    scripted->expectMessage(platform::MessageKind::Warning, WrongDate);
    typeText(dialog->dtp, "⏎");
    EXPECT_EQ(dialog->ModalResult(), platform::mrNone);

    typeText(&tabInto(), "1.3.24⏎");
    EXPECT_EQ(dialog->ModalResult(), platform::mrOk);
    EXPECT_EQ(storedDate(), "01.03.2024");
}

TEST_F(BookingDate, WrongDateIsMendedWhereItStands) {
    platform::DateField& field = tabInto();
    typeText(&field, "31.02.2024");
    expectRefused("31.02.2024");
    pressKey(&field, Qt::Key_Home);
    pressKey(&field, Qt::Key_Delete);
    pressKey(&field, Qt::Key_Delete);
    typeText(&field, "28");
    EXPECT_FALSE(field.isMarkedWrong());
    expectStored("28.02.2024");
}

// Shift, Caps Lock or NumLock pressed alone between the digits, or Shift held for every
// digit as some keyboard layouts need, type nothing and take nothing away.
TEST_F(BookingDate, KeysThatTypeNoCharacterLoseNoDigit) {
    struct Key {
        Qt::Key key;
        QString text;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    const auto digits = [](const QString& typed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        std::vector<Key> keys;
        for (const QChar c : typed)
            keys.push_back({Qt::Key(c.unicode()), QString(c), modifiers});
        return keys;
    };
    const auto join = [](std::initializer_list<std::vector<Key>> parts) {
        std::vector<Key> keys;
        for (const auto& part : parts)
            keys.insert(keys.end(), part.begin(), part.end());
        return keys;
    };
    const Key shift{Qt::Key_Shift, {}, Qt::ShiftModifier};
    const Key capsLock{Qt::Key_CapsLock, {}};
    const Key numLock{Qt::Key_NumLock, {}};
    for (const auto& keys : {join({digits("1"), {shift}, digits("5.03.2024")}),
                             join({digits("1"), {capsLock}, digits("5.03.2"), {numLock}, digits("024")}),
                             digits("15.03.2024", Qt::ShiftModifier),
                             join({{shift}, digits("15.03.2024", Qt::ShiftModifier), {shift}})}) {
        platform::DateField& field = tabInto();
        for (const Key& key : keys)
            pressKey(&field, key.key, key.text, key.modifiers);
        EXPECT_EQ(field.text(), "15.03.2024");
        expectStored("15.03.2024");
    }
}

TEST_F(BookingDate, DigitsTypedAfterAClickIntoTheYearAreShownAndRefused) {
    platform::DateField& field = openNewExpense();
    clickIntoTheYear(field);
    EXPECT_TRUE(field.hasFocus());
    EXPECT_EQ(field.cursorPosition(), 10);
    typeText(&field, "20052025");
    expectRefused("10.06.202320052025");
}

// Alt+Down opens the calendar; what is typed then goes into the field, and Return presses
// OK with it, as after typing into the field: never a day or year read by the calendar.
TEST_F(BookingDate, KeysTypedIntoTheOpenCalendarAreTheFieldsKeys) {
    const struct {
        QString keys;
        QString stored;  // empty: refused, with the keys shown
    } cases[] = {{"20052025⏎", "20.05.2025"}, {"25⏎", ""}, {"1.1.202⏎", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        store::DefaultBookingDate = QDateTime(QDate(2024, 5, 10), QTime(12, 0));
        platform::DateField& field = tabInto();
        pressKey(&field, Qt::Key_Down, {}, Qt::AltModifier);
        ASSERT_TRUE(field.calendarWidget()->isVisible());
        if (c.stored.isEmpty())
            scripted->expectMessage(platform::MessageKind::Warning, WrongDate);
        typeAtFocus(c.keys);
        if (c.stored.isEmpty()) {
            EXPECT_EQ(dialog->ModalResult(), platform::mrNone);
            EXPECT_EQ(storedDate(), "<none>");
            EXPECT_EQ(field.text(), QString(c.keys).remove(u'⏎'));
            EXPECT_EQ(dialog->focusWidget(), &field);
        } else {
            EXPECT_EQ(dialog->ModalResult(), platform::mrOk);
            EXPECT_EQ(storedDate(), c.stored);
            EXPECT_EQ(field.text(), c.stored);
        }
    }
}

// The wheel steps the typed date, at the part where the cursor is.
TEST_F(BookingDate, TheWheelStepsTheTypedDate) {
    platform::DateField& field = tabInto();
    typeText(&field, "10.02.2022");
    pressKey(&field, Qt::Key_Home);
    turnWheel(&field, 1);
    EXPECT_EQ(field.text(), "11.02.2022");
    expectStored("11.02.2022");

    // Over a text that is no date it does nothing.
    typeText(&tabInto(), "30.02.2022");
    turnWheel(dialog->dtp, 1);
    expectRefused("30.02.2022");
}

TEST_F(BookingDate, APastedDateIsTakenWithoutTheBlanksAroundIt) {
    // Tabbed into, the whole date is selected, and the pasted one replaces it.
    paste(tabInto(), " 16.03.2024 ");
    expectStored("16.03.2024");

    // Ctrl+A after a click.
    platform::DateField& field = openNewExpense();
    clickIntoTheYear(field);
    pressKey(&field, Qt::Key_A, "\x01", Qt::ControlModifier);
    paste(field, "\t16.3.24 ");
    expectStored("16.03.2024");

    // Pasted after a date it is shown as pasted, and refused, never dropped.
    platform::DateField& after = openNewExpense();
    const QString shown = after.text();
    clickIntoTheYear(after);
    paste(after, " 16.03.2024 ");
    expectRefused(shown + " 16.03.2024");
}

}  // namespace

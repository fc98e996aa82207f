// The date field on its own: its text is its date on every way in (keys, wheel, calendar,
// the program), and the marker of a text that is no date comes and goes with the text.

#include <QApplication>
#include <QCalendarWidget>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "platform/date_field.h"
#include "tests/support/keys.h"
#include "tests/support/scripted_interaction.h"

namespace {

using testing_keys::pressKey;
using testing_keys::turnWheel;
using testing_keys::typeAtFocus;
using testing_keys::typeText;

// A field showing 15.06.2024 in a shown, active window.
class DateField : public testing::Test {
protected:
    void SetUp() override {
        field->setDate(QDate(2024, 6, 15));
        window.resize(300, 60);
        field->setGeometry(10, 10, 130, 24);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    // Tabbed into, a whole text typed and taken as OK takes it: marked when it is no date.
    void enter(const QString& keys) {
        field->clearFocus();
        field->setFocus(Qt::TabFocusReason);
        typeText(field, keys);
        field->enteredDate();
    }

    ScriptedInteractionScope scripted;  // the field asks the clock for the year window: 15.06.2024
    QWidget window;
    platform::DateField* field = new platform::DateField(&window);
};

TEST_F(DateField, WrongTextStaysUntilADateIsTypedOrSet) {
    enter("15.13.2024");
    EXPECT_EQ(field->text(), "15.13.2024");
    EXPECT_FALSE(field->date().isValid());
    EXPECT_FALSE(field->enteredDate());
    EXPECT_TRUE(field->isMarkedWrong());
    EXPECT_EQ(field->toolTip(), "Kein gültiges Datum");
    // Stepping a text that is no date changes nothing.
    typeText(field, "↑↓");
    turnWheel(field, 1);
    EXPECT_EQ(field->text(), "15.13.2024");

    field->setDate(QDate(2024, 2, 29));
    EXPECT_EQ(field->text(), "29.02.2024");
    EXPECT_FALSE(field->isMarkedWrong());
    EXPECT_EQ(field->toolTip(), "");
    EXPECT_EQ(field->enteredDate(), QDate(2024, 2, 29));
}

// Shift+Tab back into the field selects the whole text, as Tab does, so a whole date
// typed then replaces it; typed after the year it shows as wrong instead of making a
// year of its digits.
TEST_F(DateField, AWholeDateIsNeverTakenForAYear) {
    field->setFocus(Qt::BacktabFocusReason);
    typeText(field, "1.3.2025");
    EXPECT_EQ(field->enteredDate(), QDate(2025, 3, 1));
    EXPECT_EQ(field->text(), "01.03.2025");

    field->setCursorPosition(int(field->text().size()));  // as a click into the year does
    typeText(field, "31.12.2024");
    EXPECT_EQ(field->text(), "01.03.202531.12.2024");
    EXPECT_FALSE(field->enteredDate());
    EXPECT_TRUE(field->isMarkedWrong());

    // One separator after the year is allowed.
    enter("2.7.2026.");
    EXPECT_EQ(field->enteredDate(), QDate(2026, 7, 2));
}

// The text the user left is the date: never the one shown before, never parts of it.
TEST_F(DateField, TypingReplacesTheShownDateWhole) {
    field->setFocus(Qt::TabFocusReason);
    typeText(field, "1");
    EXPECT_EQ(field->text(), "1");
    EXPECT_FALSE(field->date().isValid());
    typeText(field, "5.3");
    EXPECT_EQ(field->date(), QDate(2024, 3, 15));  // no year: this year, not the one shown before
}

TEST_F(DateField, KeysThatTypeNoCharacterChangeNeitherTextNorDate) {
    field->setFocus(Qt::TabFocusReason);
    typeText(field, "1");
    for (const Qt::Key key : {Qt::Key_Shift, Qt::Key_CapsLock, Qt::Key_NumLock, Qt::Key_Control, Qt::Key_Alt,
                              Qt::Key_Meta, Qt::Key_AltGr}) {
        SCOPED_TRACE(key);
        pressKey(field, key, {}, key == Qt::Key_Shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(field->text(), "1");
        EXPECT_EQ(field->cursorPosition(), 1);
    }
    // Digits that need Shift on the keyboard, and the numeric keypad's comma.
    for (const QChar key : QString("5,03,2024"))
        pressKey(field, Qt::Key(key.unicode()), QString(key), key == u',' ? Qt::KeypadModifier : Qt::ShiftModifier);
    EXPECT_EQ(field->text(), "15.03.2024");
    EXPECT_EQ(field->date(), QDate(2024, 3, 15));
}

// Up, Down and the wheel step the part at the cursor of the date the text shows.
TEST_F(DateField, StepsStartFromTheShownDate) {
    field->setFocus(Qt::TabFocusReason);
    typeText(field, "10.2.2022");
    turnWheel(field, 1);
    EXPECT_EQ(field->text(), "10.02.2023");
    EXPECT_EQ(field->selectedText(), "2023");  // typing replaces the year stepped
    field->setCursorPosition(4);
    typeText(field, "↓");
    EXPECT_EQ(field->text(), "10.01.2023");
    field->setCursorPosition(1);
    turnWheel(field, -2);
    EXPECT_EQ(field->text(), "08.01.2023");

    // A date typed without separators steps as it reads.
    field->selectAll();
    typeText(field, "15032024↑");
    EXPECT_EQ(field->text(), "15.03.2025");

    // Over a field nobody has typed in, the wheel steps the day.
    field->clearFocus();
    field->setDate(QDate(2023, 6, 10));
    turnWheel(field, 1);
    EXPECT_EQ(field->text(), "11.06.2023");
    // A step is taken back as a typed key is.
    pressKey(field, Qt::Key_Z, {}, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "10.06.2023");
}

TEST_F(DateField, CtrlArrowsStayInTheField) {
    field->setFocus(Qt::TabFocusReason);
    pressKey(field, Qt::Key_Right, {}, Qt::ControlModifier);
    pressKey(field, Qt::Key_Left, {}, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "15.06.2024");
    EXPECT_TRUE(field->hasFocus());
    pressKey(field, Qt::Key_End);
    pressKey(field, Qt::Key_Left, {}, Qt::ControlModifier);
    EXPECT_LT(field->cursorPosition(), 10);
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(DateField, AWrongTextIsMendedWithBackspaceDeleteAndArrows) {
    enter("1.3.2024.55");
    ASSERT_TRUE(field->isMarkedWrong());
    typeText(field, "←←");
    EXPECT_EQ(field->cursorPosition(), 9);
    pressKey(field, Qt::Key_Delete);
    pressKey(field, Qt::Key_Delete);
    EXPECT_EQ(field->text(), "1.3.2024.");
    EXPECT_FALSE(field->isMarkedWrong());  // a date again
    typeText(field, "⌫⌫");
    EXPECT_EQ(field->text(), "1.3.202");
    EXPECT_FALSE(field->isMarkedWrong());  // the mark comes back only when the field is left
    typeText(field, "5↑");
    EXPECT_EQ(field->enteredDate(), QDate(2026, 3, 1));
}

TEST_F(DateField, PickingInTheCalendarClearsTheMarkEvenOnTheDayItOpensOn) {
    enter("31.02.2024");
    ASSERT_TRUE(field->isMarkedWrong());
    int picked = 0;
    QObject::connect(field, &platform::DateField::datePicked, [&] { ++picked; });
    field->findChild<QToolButton*>()->click();
    QCalendarWidget* calendar = field->calendarWidget();
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 6, 15));  // today, as the text shows no date
    pressKey(calendar->findChild<QTableView*>(), Qt::Key_Return);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(field->text(), "15.06.2024");
    EXPECT_FALSE(field->isMarkedWrong());
    EXPECT_EQ(picked, 1);

    // It opens on the date shown.
    field->setText("1.2.24");
    pressKey(field, Qt::Key_Down, {}, Qt::AltModifier);
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 2, 1));
    pressKey(calendar->findChild<QTableView*>(), Qt::Key_Escape);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(field->text(), "1.2.24");
}

struct KeysIntoTheCalendar {
    QString keys;
    QString text;  // the field's text afterwards
    QDate date;    // invalid: the text is no date
};

// What is typed while the calendar is open goes into the field, read as the field reads it;
// the calendar itself keeps no typed day or year.
TEST_F(DateField, KeysTypedIntoTheOpenCalendarAreTypedIntoTheField) {
    const KeysIntoTheCalendar cases[] = {
        {"20052025", "20052025", QDate(2025, 5, 20)},
        {"25", "25", QDate()},
        {"1.3.24", "1.3.24", QDate(2024, 3, 1)},
        {"31.12.0099", "31.12.0099", QDate()},
        // The keys that move and pick still work in the calendar.
        {"→⏎", "11.05.2024", QDate(2024, 5, 11)},
        {"↓⌫1", "1", QDate()},
    };
    for (const KeysIntoTheCalendar& c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        field->setDate(QDate(2024, 5, 10));
        field->setFocus(Qt::TabFocusReason);
        pressKey(field, Qt::Key_Down, {}, Qt::AltModifier);
        ASSERT_TRUE(field->calendarWidget()->isVisible());
        typeAtFocus(c.keys);
        EXPECT_FALSE(field->calendarWidget()->isVisible());
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(field->date(), c.date);
        EXPECT_EQ(field->enteredDate().value_or(QDate()), c.date);
    }
}

struct TitleBarUse {
    const char* name;
    // Uses the open calendar's title bar, typing Typed there or after it.
    std::function<void(QCalendarWidget&)> use;
};

const QString Typed = "1.3.2025";

// What is typed once the calendar's year box or month menu has been used goes into the
// field, and so does what is typed while the month menu is open.
TEST_F(DateField, KeysTypedAfterTheCalendarsTitleBarGoIntoTheField) {
    const auto clickYear = [](QCalendarWidget& calendar) {
        QTest::mouseClick(calendar.findChild<QToolButton*>("qt_calendar_yearbutton"), Qt::LeftButton);
        ASSERT_TRUE(calendar.findChild<QSpinBox*>("qt_calendar_yearedit")->hasFocus());
        typeAtFocus("2030");
    };
    // The month menu waits in a loop of its own until it closes; the keys come in that loop.
    const auto inMonthMenu = [](QCalendarWidget& calendar, const QString& keys, const QString& typedAfter) {
        auto* menu = calendar.findChild<QMenu*>();
        QMetaObject::invokeMethod(
            menu,
            [menu, keys] {
                ASSERT_TRUE(menu->isVisible());
                typeAtFocus(keys);
                menu->close();  // so that keys it kept cannot hold the test
            },
            Qt::QueuedConnection);
        QTest::mouseClick(calendar.findChild<QToolButton*>("qt_calendar_monthbutton"), Qt::LeftButton);
        typeAtFocus(typedAfter);
    };
    const TitleBarUse cases[] = {
        {"year taken with Return",
         [&](QCalendarWidget& calendar) {
             clickYear(calendar);
             typeAtFocus("⏎");
             EXPECT_EQ(calendar.yearShown(), 2030);
             ASSERT_TRUE(calendar.isVisible());
             typeAtFocus(Typed);
         }},
        {"year dropped with Escape",
         [&](QCalendarWidget& calendar) {
             clickYear(calendar);
             pressKey(QApplication::focusWidget(), Qt::Key_Escape);
             EXPECT_EQ(calendar.yearShown(), 2024);
             ASSERT_TRUE(calendar.isVisible());
             typeAtFocus(Typed);
         }},
        {"month chosen", [&](QCalendarWidget& calendar) { inMonthMenu(calendar, "↓⏎", Typed); }},
        {"typed into the open month menu", [&](QCalendarWidget& calendar) { inMonthMenu(calendar, Typed, ""); }},
    };
    for (const TitleBarUse& c : cases) {
        SCOPED_TRACE(c.name);
        field->setDate(QDate(2024, 5, 10));
        field->setFocus(Qt::TabFocusReason);
        pressKey(field, Qt::Key_F4);
        QCalendarWidget* calendar = field->calendarWidget();
        ASSERT_TRUE(calendar->isVisible());
        c.use(*calendar);
        EXPECT_FALSE(calendar->isVisible());
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->text(), Typed);
        EXPECT_EQ(field->date(), QDate(2025, 3, 1));
    }
}

// German whatever the system's language, and no day the field would not take.
TEST_F(DateField, CalendarIsGermanAndKeepsTheFieldsRange) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    platform::DateField english(&window);
    QLocale::setDefault(before);
    english.setDate(QDate(2024, 12, 10));
    english.showCalendar();
    QCalendarWidget* calendar = english.calendarWidget();
    EXPECT_EQ(calendar->findChild<QToolButton*>("qt_calendar_monthbutton")->text(), "Dezember");
    const QAbstractItemModel* days = calendar->findChild<QTableView*>()->model();
    QStringList dayNames;
    for (int column = 0; column < days->columnCount(); ++column) {
        if (const QString name = days->index(0, column).data().toString(); !name.isEmpty())
            dayNames << name;  // not the corner above the week numbers
    }
    EXPECT_EQ(dayNames.join(' '), "Mo. Di. Mi. Do. Fr. Sa. So.");  // Monday first, as in Germany
    EXPECT_EQ(calendar->minimumDate(), QDate(100, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(9999, 12, 31));
    // A year typed into its title bar stays in the range too.
    const auto* year = calendar->findChild<QSpinBox*>("qt_calendar_yearedit");
    EXPECT_EQ(year->minimum(), 100);
    EXPECT_EQ(year->maximum(), 9999);
    pressKey(calendar->findChild<QTableView*>(), Qt::Key_Escape);
}

// The shipped styles frame and pad the calendar's cells; its last week still shows whole.
TEST_F(DateField, CalendarShowsEveryWeekUnderEachStyle) {
    for (const QString style : {"", "SlateClassico.style", "SlateDark.style"}) {
        SCOPED_TRACE(style.toStdString());
        QString sheet;
        if (!style.isEmpty()) {
            QFile file(QStringLiteral(KOLVARENT_RESOURCES "/") + style);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            sheet = QString::fromUtf8(file.readAll());
        }
        qApp->setStyleSheet(sheet);
        field->showCalendar();
        auto* days = field->calendarWidget()->findChild<QTableView*>();
        EXPECT_LE(days->verticalHeader()->length(), days->viewport()->height());
        pressKey(days, Qt::Key_Escape);
    }
    qApp->setStyleSheet({});
}

// The field's flat button is its own: the calendar's month button keeps at least the room
// Qt's own style gives a month name and its menu arrow, so the arrow covers no letter.
TEST_F(DateField, CalendarMonthButtonKeepsRoomForItsArrowUnderEachStyle) {
    const auto monthButtonWidth = [this](const QString& sheet) {
        qApp->setStyleSheet(sheet);
        field->setDate(QDate(2024, 12, 1));  // "Dezember", the longest month name
        field->showCalendar();
        const int width = field->calendarWidget()->findChild<QToolButton*>("qt_calendar_monthbutton")->width();
        pressKey(field->calendarWidget()->findChild<QTableView*>(), Qt::Key_Escape);
        return width;
    };
    const int unstyled = monthButtonWidth({});
    for (const QString style : {"SlateClassico.style", "SlateDark.style"}) {
        SCOPED_TRACE(style.toStdString());
        QFile file(QStringLiteral(KOLVARENT_RESOURCES "/") + style);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_GE(monthButtonWidth(QString::fromUtf8(file.readAll())), unstyled);
    }
    qApp->setStyleSheet({});
}

// Dates long past and far ahead are shown, typed and stepped as they are.
TEST_F(DateField, KeepsDatesFromTheFirstCenturyToTheYear9999) {
    for (const QDate date : {QDate(100, 1, 1), QDate(1700, 1, 1), QDate(1752, 9, 2), QDate(9999, 12, 31)}) {
        field->setDate(date);
        EXPECT_EQ(field->date(), date);
        EXPECT_EQ(field->enteredDate(), date);
    }
    typeText(field, "↑");  // no year after 9999
    EXPECT_EQ(field->text(), "31.12.9999");
    field->setDate(QDate(100, 1, 1));
    typeText(field, "↓");  // no day before the year 100
    EXPECT_EQ(field->text(), "01.01.0100");
    enter("31.12.0099");
    EXPECT_FALSE(field->date().isValid());
    enter("01.01.0100");
    EXPECT_EQ(field->date(), QDate(100, 1, 1));
    enter("1.1.1700⌫1");
    EXPECT_EQ(field->date(), QDate(1701, 1, 1));
}

// Without a style sheet the mark is a frame drawn round the field; the field's colours,
// and so a text colour its dialog gave it, stay as they were.
TEST_F(DateField, MarkWithoutAStyleSheetIsAFrameAndLeavesTheColours) {
    ASSERT_TRUE(qApp->styleSheet().isEmpty());
    QPalette red = field->palette();
    red.setColor(QPalette::Text, Qt::red);
    field->setPalette(red);
    const QPoint edge(1, field->height() / 2);
    const QColor unmarked = field->grab().toImage().pixelColor(edge);

    enter("31.02.2024");
    ASSERT_TRUE(field->isMarkedWrong());
    EXPECT_EQ(field->grab().toImage().pixelColor(edge), QColor(0xC6, 0x28, 0x28));
    EXPECT_EQ(field->palette(), red);

    typeText(field, "⌫⌫⌫⌫⌫⌫⌫⌫⌫⌫1.3.2024");
    EXPECT_FALSE(field->isMarkedWrong());
    EXPECT_EQ(field->grab().toImage().pixelColor(edge), unmarked);
    EXPECT_EQ(field->palette(), red);
}

// Nothing typed or pasted vanishes, so no old date is stored in its place.
TEST_F(DateField, OtherSignsStayShownAsNoDateAndPastedBlanksAreDropped) {
    field->setFocus(Qt::TabFocusReason);
    typeText(field, "1a.3.2024");
    EXPECT_EQ(field->text(), "1a.3.2024");
    EXPECT_FALSE(field->enteredDate());
    EXPECT_TRUE(field->isMarkedWrong());
    field->selectAll();
    field->insert(" 16.03.2024 \n");
    EXPECT_EQ(field->text(), "16.03.2024");
    EXPECT_FALSE(field->isMarkedWrong());
    for (const QString pasted : {"16/03/2024", "16. März 2024"}) {
        field->selectAll();
        field->insert(pasted);
        EXPECT_EQ(field->text(), pasted);
        EXPECT_FALSE(field->enteredDate());
    }
}

}  // namespace

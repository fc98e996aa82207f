#pragma once
// The program's date field: a line edit whose text is the date, with a calendar pop-up.
//
// What the field shows is what it holds. Every way the text changes (keys, paste, drop,
// input methods, undo) goes through one validator, and the text becomes a date only
// through platform::parseDate with the program's year window; there is no second value
// beside the text that could be stored instead. Up, Down, PageUp, PageDown and the
// mouse wheel step the day, month or year at the cursor of the date the text shows, and
// do nothing while it shows none; Alt+Down and F4 open the calendar, which is German and
// keeps the field's range, 01.01.0100 to 31.12.9999; what is typed while it or its month
// menu is open goes into the field, and after its year box the days have the focus again.
// A text that is no date stays shown; once the user leaves the field or presses OK with
// it, it is marked until it is mended.

#include <QLineEdit>
#include <optional>

class QCalendarWidget;
class QToolButton;

namespace platform {

class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    // Shows the date as "dd.MM.yyyy" (an invalid date empties the field) and drops the mark.
    void setDate(const QDate& date);
    // The date the text shows; invalid while the text is no date.
    QDate date() const;
    // The date as the user leaves it: written "dd.MM.yyyy" and returned; a text that is no
    // date stays shown and is marked. OK handlers call this first, since Return or a click
    // on OK comes while the user may still be typing.
    std::optional<QDate> enteredDate();
    // Shows that the text is no date.
    bool isMarkedWrong() const;

    QCalendarWidget* calendarWidget() const { return m_calendar; }
    // Opens the calendar below the field on the date shown, or on today.
    void showCalendar();

signals:
    // A day was picked in the calendar; the field shows it.
    void datePicked(const QDate& date);
    // The text is now a whole date: set by the program, stepped, picked, typed to its
    // end (a four-digit year, or eight digits) or written out as the user left the field
    // or pressed OK with it. A date half typed, as "15.02" on the way to "15.02.2023",
    // is shown as a date of this year but never entered.
    void dateEntered(const QDate& date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void stepBy(int steps);
    void pick(const QDate& date);
    void markWrong(bool wrong);
    void placeCalendarButton();
    void fitCalendarRows();

    QToolButton* m_calendarButton;
    QCalendarWidget* m_calendar;
    int m_wheelAngle = 0;  // a fine-grained wheel steps once its turns add up to a notch
    bool m_hadFocus = false;
};

// What an OK says when the field named `fieldName` holds no date.
QString wrongDateMessage(const QString& fieldName);

}  // namespace platform

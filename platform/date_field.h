#pragma once
// The program's date field: day, month and year in the fixed format "dd.MM.yyyy".
//
// Qt's own typing fills a section and moves on by itself, so the "." a user types next
// skips a section, and a text that is no date is clamped or reverted in silence. Here
// the field keeps what is typed: a "." (or "," from the numeric keypad, or "-") ends the
// section being typed, a two-digit year is read with the program's year window, and a
// typed text that is no date stays visible and marked until it is mended. Tab leaves the
// field instead of stepping through its sections; the arrow keys and the calendar work
// as in Qt's field.

#include <QDateEdit>
#include <QStringList>
#include <optional>

namespace platform {

class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    // The date the user sees: what is typed is taken first, so date() holds it afterwards.
    // Empty when the text is no date; the field then stays marked. OK handlers call this
    // first, since Return or a click on OK comes while the user may still be typing.
    std::optional<QDate> enteredDate();
    // Shows that the text is no date.
    bool isMarkedWrong() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    QString textFromDateTime(const QDateTime& dateTime) const override;
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;

private:
    // One run of typed keys; a key that changes nothing is not kept, so Backspace
    // takes back the last one that did.
    struct Typing {
        QStringList base;  // day, month and year as shown when the typing began
        int firstSection = 0;
        QString keys;      // digits and "." for every separator
        int caret = -1;    // where the typing left the cursor
    };

    void typeKey(QChar key);
    void eraseKey();
    void beginTyping();
    void showTyping();
    int sectionAtCursor() const;
    void selectSection(int section);
    void forgetTyped();
    void markWrong(bool wrong);

    std::optional<QString> m_shownText;  // typed text shown instead of the date
    std::optional<Typing> m_typing;
};

// What an OK says when the field named `fieldName` holds no date.
QString wrongDateMessage(const QString& fieldName);

}  // namespace platform

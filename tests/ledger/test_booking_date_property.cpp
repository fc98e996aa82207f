// Random key sequences typed into the booking dialog's date field, each followed by OK.
//
// After every step the field's date is the date its text shows; a typed digit or
// separator shows in the text where it was typed (or the text is marked wrong); keys
// that type no character change nothing; a step of the arrows or the wheel starts from
// the date the text shows, and does nothing while it shows none. After OK either the
// stored "Datum" is the date the field showed, or OK warned and stored nothing.
//
// The seed is printed with every failure; KOLVARENT_DATE_SEED=<number> runs another one.

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>

#include "booking_date_fixture.h"
#include "platform/formats.h"
#include "tests/support/keys.h"

namespace {

using testing_keys::pressKey;

constexpr int Sequences = 300;
constexpr int MostSteps = 24;
constexpr int MostEditsOfATypedDate = 3;
const QDate Today(2024, 6, 15);

// The date a text shows, read as a user reads it: digits alone as day, month and year,
// anything else by the program's date converter; a three-digit year is one not yet typed
// whole, and the field keeps the years 0100 to 9999.
std::optional<QDate> shownDate(const QString& text) {
    // Trimming first lets pasted text with spaces, tabs or a line break around the date, such as
    // "\t29.2.2024\n", read the same as the bare date.
    QString s = text.trimmed();
    // Exactly four, six or eight digits and nothing else; the expression is static, so it is
    // compiled once for the whole run.
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d{4}(\\d\\d){0,2}$"));
    // Dots go in after the day and the month: "1503" becomes "15.03", "150324" becomes "15.03.24"
    // and "15032024" becomes "15.03.2024".
    if (digitsOnly.match(s).hasMatch())
        s = s.left(2) + '.' + s.mid(2, 2) + (s.size() > 4 ? '.' + s.mid(4) : QString());
    // A third part of exactly three characters is a year still being typed, as in "15.03.202", so
    // the text shows no date yet, whatever the converter would make of it.
    if (const QStringList parts = s.split('.'); parts.size() >= 3 && parts.at(2).trimmed().size() == 3)
        return std::nullopt;
    const auto date = platform::parseDate(s, Today);
    // Years below 100 are refused here because the field keeps none.
    if (date && date->year() < 100)
        return std::nullopt;
    return date;
}

std::string str(const QString& text) { return text.toStdString(); }

// The field's text and selection just before a step, so that the step's check can compare against
// them.
struct Before {
    QString text;
    int from, to;  // the selection, or the cursor when they are equal
};

Before stateOf(const platform::DateField& field) {
    // With a selection, `from` is its lower end whichever way it was made (Shift← selects
    // backwards) and `to` adds its length; without one, both equal the cursor.
    const int from = field.hasSelectedText() ? field.selectionStart() : field.cursorPosition();
    return {field.text(), from, from + int(field.selectedText().size())};
}

// The text an insertion should give: the selection is replaced, or at a bare cursor the text is
// inserted there; for "1503" with the cursor at 2, inserting "." gives "15.03".
QString replaced(const Before& before, const QString& inserted) {
    return before.text.left(before.from) + inserted + before.text.mid(before.to);
}

// One thing the user does, with what must hold afterwards.
struct Step {
    QString label;
    std::function<void(platform::DateField&)> act;
    std::function<void(const Before&, const platform::DateField&)> check;
};

void expectTyped(QChar shown, const Before& before, const platform::DateField& field) {
    // `shown` can differ from the key pressed, because "," and "-" are expected to show as ".";
    // the alternative is that the field flags its text as wrong.
    EXPECT_TRUE(field.text() == replaced(before, shown) || field.isMarkedWrong())
        << "typed " << str(QString(shown)) << " into \"" << str(before.text) << "\" gave \"" << str(field.text())
        << "\"";
}

void expectUnchanged(const Before& before, const platform::DateField& field) {
    EXPECT_EQ(str(field.text()), str(before.text));
    // Only the start of the selection or the cursor is compared, not the selection's length.
    EXPECT_EQ(field.hasSelectedText() ? field.selectionStart() : field.cursorPosition(), before.from);
}

// A step of `steps` from the date shown, in the day, month or year.
std::function<void(const Before&, const platform::DateField&)> expectStepped(int steps) {
    // `steps` is captured by value, so each returned check keeps its own +1 or -1.
    return [steps](const Before& before, const platform::DateField& field) {
        const auto from = shownDate(before.text);
        // A text that shows no date must be left exactly as it was by a step.
        if (!from) {
            EXPECT_EQ(str(field.text()), str(before.text)) << "a text that is no date was stepped";
            return;
        }
        // The check does not know which section the cursor is in, so a step in the day, the month
        // or the year is each accepted.
        const QDate candidates[] = {from->addDays(steps), from->addMonths(steps), from->addYears(steps)};
        const auto now = shownDate(field.text());
        const bool stepped =
            now && std::find(std::begin(candidates), std::end(candidates), *now) != std::end(candidates);
        // When any candidate leaves the years 100 to 9999, for instance stepping 31.12.9999 up by
        // one, the field may refuse the step and keep its text unchanged.
        const bool atTheEnd = std::any_of(std::begin(candidates), std::end(candidates),
                                          [](const QDate& d) { return d.year() < 100 || d.year() > 9999; });
        EXPECT_TRUE(stepped || (atTheEnd && field.text() == before.text))
            << str(before.text) << " stepped by " << steps << " gave " << str(field.text());
    };
}

void expectShorter(const Before& before, const platform::DateField& field, bool hasSomethingToErase) {
    // Backspace at the very start or Delete at the very end, with nothing selected, has nothing to
    // erase, so nothing is demanded then.
    if (hasSomethingToErase)
        EXPECT_LT(field.text().size(), before.text.size()) << "nothing erased from " << str(before.text);
}

// Every choice is drawn from the caller's generator, by reference, so a whole run is repeated
// exactly from its seed; the generator must outlive the maker.
class StepMaker {
public:
    explicit StepMaker(std::mt19937& random) : m_random(random) {}

    Step next() {
        // Out of 100: digits 40, separators 15, keys that type nothing 7, erasing 6, cursor
        // movement 12, stepping 8, paste 6, select all 6.
        const int kind = pick(100);
        if (kind < 40)
            return digit();
        if (kind < 55)
            return separator();
        if (kind < 62)
            return keyAlone();
        if (kind < 68)
            return backspaceOrDelete();
        if (kind < 80)
            return movement();
        if (kind < 88)
            return step();
        if (kind < 94)
            return paste();
        return selectAll();
    }

    // A whole date as users type it, with now and then a key that types nothing between.
    std::vector<Step> date() {
        // Any day in roughly the 200 years from the start of 1900.
        const QDate date = QDate(1900, 1, 1).addDays(pick(200 * 365));
        const QString day = QString::number(date.day()), month = QString::number(date.month());
        const QString year = QString::number(date.year());
        // Half of the time a one-digit day or month gets a leading zero, used only by the dotted
        // form with a two-digit year.
        const QString pad = pick(2) ? "0" : "";
        QString text;
        // One in four dates is eight digits with no separator, one in four uses dots and a
        // two-digit year, and the other half mix ".", "," and "-" with a four-digit year.
        switch (pick(4)) {
        case 0:
            text = date.toString("ddMMyyyy");
            break;
        case 1:
            text = (day.size() < 2 ? pad : "") + day + "." + (month.size() < 2 ? pad : "") + month + "." +
                   year.right(2);
            break;
        default:
            text = day + QString(".,-").at(pick(3)) + month + QString(".,-").at(pick(3)) + year;
        }
        std::vector<Step> steps;
        for (const QChar c : text) {
            // Before about one character in eight, a key that types nothing is pressed.
            if (pick(8) == 0)
                steps.push_back(keyAlone());
            // A digit is typed with Shift one time in four; every separator is expected to show as
            // ".".
            steps.push_back(c.isDigit() ? typed(c, c, pick(4) ? Qt::NoModifier : Qt::ShiftModifier, c)
                                        : typed(c, u'.', Qt::NoModifier, c));
        }
        return steps;
    }

private:
    // Uniform over 0 to count - 1; `count` must be at least 1.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

    Step typed(QChar key, QChar shown, Qt::KeyboardModifiers modifiers, const QString& label) {
        // For digits, ".", "," and "-", the Qt key code equals the character's code, so the key is
        // built straight from it; the lambdas capture by value and outlive this call.
        return {label,
                [=](platform::DateField& field) { pressKey(&field, Qt::Key(key.unicode()), QString(key), modifiers); },
                [=](const Before& before, const platform::DateField& field) { expectTyped(shown, before, field); }};
    }

    Step digit() {
        const QChar d(u'0' + pick(10));
        switch (pick(4)) {
        case 0:
            return typed(d, d, Qt::ShiftModifier, "⇧" + QString(d));  // layouts that need Shift for digits
        case 1:
            return typed(d, d, Qt::KeypadModifier, "num" + QString(d));
        default:
            return typed(d, d, Qt::NoModifier, d);
        }
    }

    Step separator() {
        // Each of the three separators is expected to show as ".".
        static const QString separators = ".,-";
        const QChar s = separators.at(pick(3));
        // Half of the commas arrive with the keypad modifier.
        return typed(s, u'.', s == u',' && pick(2) ? Qt::KeypadModifier : Qt::NoModifier, s);
    }

    Step keyAlone() {
        static const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* label;
        } keys[] = {{Qt::Key_Shift, Qt::ShiftModifier, "Shift"},
                    {Qt::Key_CapsLock, Qt::NoModifier, "CapsLock"},
                    {Qt::Key_NumLock, Qt::NoModifier, "NumLock"}};
        // The table is static, so the reference captured by the lambda below stays valid after
        // this call returns.
        const auto& key = keys[pick(3)];
        return {key.label, [&key](platform::DateField& field) { pressKey(&field, key.key, {}, key.modifiers); },
                expectUnchanged};
    }

    Step backspaceOrDelete() {
        if (pick(2))
            return {"⌫", [](platform::DateField& field) { pressKey(&field, Qt::Key_Backspace, "\b"); },
                    [](const Before& before, const platform::DateField& field) {
                        // Backspace can erase something whenever a selection exists or the cursor
                        // is past the start.
                        expectShorter(before, field, before.to > 0);
                    }};
        return {"⌦", [](platform::DateField& field) { pressKey(&field, Qt::Key_Delete, "\x7f"); },
                [](const Before& before, const platform::DateField& field) {
                    // Delete can erase something whenever a selection exists or the cursor is
                    // before the end.
                    expectShorter(before, field, before.from < before.text.size());
                }};
    }

    Step movement() {
        static const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* label;
        } keys[] = {{Qt::Key_Left, Qt::NoModifier, "←"},         {Qt::Key_Right, Qt::NoModifier, "→"},
                    {Qt::Key_Home, Qt::NoModifier, "Home"},      {Qt::Key_End, Qt::NoModifier, "End"},
                    {Qt::Key_Left, Qt::ControlModifier, "Ctrl←"}, {Qt::Key_Right, Qt::ControlModifier, "Ctrl→"},
                    {Qt::Key_Left, Qt::ShiftModifier, "Shift←"}};
        // The table is static for the same reason as in keyAlone; Shift← extends a selection,
        // which later steps then replace or erase.
        const auto& key = keys[pick(7)];
        return {key.label, [&key](platform::DateField& field) { pressKey(&field, key.key, {}, key.modifiers); },
                [](const Before& before, const platform::DateField& field) {
                    // No movement may change the text, and none may move the focus out of the
                    // field.
                    EXPECT_EQ(str(field.text()), str(before.text));
                    EXPECT_TRUE(field.hasFocus()) << "the key left the field";
                }};
    }

    Step step() {
        switch (pick(4)) {
        case 0:
            return {"↑", [](platform::DateField& field) { pressKey(&field, Qt::Key_Up); }, expectStepped(1)};
        case 1:
            return {"↓", [](platform::DateField& field) { pressKey(&field, Qt::Key_Down); }, expectStepped(-1)};
        case 2:
            return {"wheel up", [](platform::DateField& field) { testing_keys::turnWheel(&field, 1); },
                    expectStepped(1)};
        default:
            return {"wheel down", [](platform::DateField& field) { testing_keys::turnWheel(&field, -1); },
                    expectStepped(-1)};
        }
    }

    Step paste() {
        // Some entries carry spaces, a tab, a slash, a day that does not exist, a single digit or
        // a lone dot.
        static const QStringList copied{" 16.03.2024 ", "16.03.2024", "1.3.24", "15032024", "7.8.1700",
                                        "31.02.2024",   "5",          ".",      "16/03/2024", "\t29.2.2024\n"};
        const QString text = copied.at(pick(int(copied.size())));
        return {"paste \"" + text + "\"",
                [text](platform::DateField& field) {
                    QGuiApplication::clipboard()->setText(text);
                    pressKey(&field, Qt::Key_V, {}, Qt::ControlModifier);
                },
                [text](const Before& before, const platform::DateField& field) {
                    QString pasted = text;
                    // Commas and dashes are expected to arrive as dots; slashes and whitespace are
                    // left to the comparison below.
                    pasted.replace(u',', u'.').replace(u'-', u'.');
                    // The whole resulting text is trimmed, not only the pasted part, so text
                    // already there is compared without its outer spaces too.
                    EXPECT_EQ(str(field.text()), str(replaced(before, pasted).trimmed()))
                        << "pasted into \"" << str(before.text) << "\"";
                }};
    }

    Step selectAll() {
        return {"Ctrl+A", [](platform::DateField& field) { pressKey(&field, Qt::Key_A, {}, Qt::ControlModifier); },
                [](const Before& before, const platform::DateField& field) {
                    EXPECT_EQ(str(field.text()), str(before.text));
                    EXPECT_EQ(str(field.selectedText()), str(field.text()));
                }};
    }

    std::mt19937& m_random;
};

class BookingDateProperty : public BookingDateFixture {
protected:
    static unsigned seed() {
        // `toUInt` gives 0 for a value that is not a number, so such a value runs seed 0.
        const QByteArray given = qgetenv("KOLVARENT_DATE_SEED");
        return given.isEmpty() ? 20240615u : given.toUInt();
    }
};

TEST_F(BookingDateProperty, OkStoresTheDateShownOrRefusesAndNoTypedKeyVanishes) {
    const unsigned usedSeed = seed();
    std::mt19937 random(usedSeed);
    // The same generator as the StepMaker's, so the test's own draws and the maker's interleave in
    // a fixed order for each seed.
    const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    // The opening dates include a leap day and the field's first and last days.
    const QDate opening[] = {QDate(2023, 6, 10), QDate(2024, 2, 29), QDate(1700, 1, 1), QDate(100, 1, 1),
                             QDate(9999, 12, 31)};
    StepMaker steps(random);

    // The run stops after the first sequence that failed, so the trace shows only that sequence.
    for (int sequence = 0; sequence < Sequences && !HasFailure(); ++sequence) {
        // The dialog opens with this date, set anew for each sequence.
        store::DefaultBookingDate = QDateTime(opening[pick(5)], QTime(12, 0));
        platform::DateField& field = openNewExpense();
        // The dialog opens with the whole date selected; or a click puts the cursor somewhere.
        if (pick(3) == 0)
            field.setCursorPosition(pick(int(field.text().size()) + 1));

        // Half of the sequences type a whole date first, then edit it a little.
        std::vector<Step> planned = pick(2) ? steps.date() : std::vector<Step>();
        // Without a typed date, up to MostSteps random steps follow; after one, only up to
        // MostEditsOfATypedDate.
        for (int count = pick(planned.empty() ? MostSteps + 1 : MostEditsOfATypedDate + 1); count > 0; --count)
            planned.push_back(steps.next());

        QString done = "start " + field.text();
        SCOPED_TRACE(str(QString("seed %1, sequence %2").arg(usedSeed).arg(sequence)));
        for (const Step& next : planned) {
            if (HasFailure())
                break;
            done += " | " + next.label;
            SCOPED_TRACE(str(done));
            // The state must be taken before `act`, since every check compares against it.
            const Before before = stateOf(field);
            next.act(field);
            next.check(before, field);
            // Both dates go through the program's formatter; a text showing no date is compared
            // against an invalid QDate.
            EXPECT_EQ(str(platform::formatDate(field.date())),
                      str(platform::formatDate(shownDate(field.text()).value_or(QDate()))))
                << "the date is not the one the text shows: " << str(field.text());
        }

        const QString shown = field.text();
        const auto expected = shownDate(shown);
        // OK clicked straight away, Return in the field, or Tab out of the field and then OK.
        const int ending = pick(3);
        done += ending == 0 ? " | OK" : ending == 1 ? " | Return" : " | Tab, OK";
        SCOPED_TRACE(str(done));
        // The warning is announced before OK is pressed, since it appears during the click.
        if (!expected)
            scripted->expectMessage(platform::MessageKind::Warning, "im Feld „Datum“");
        if (ending == 1) {
            pressKey(&field, Qt::Key_Return, "\r");
        } else {
            if (ending == 2)
                pressKey(&field, Qt::Key_Tab, "\t");
            dialog->bnOK->click();
        }

        if (expected) {
            EXPECT_EQ(dialog->ModalResult(), platform::mrOk);
            // The field is also expected to show the stored date in the program's own format
            // afterwards.
            EXPECT_EQ(str(storedDate()), str(platform::formatDate(*expected))) << "the field showed " << str(shown);
            EXPECT_EQ(str(field.text()), str(platform::formatDate(*expected)));
        } else {
            // A refused OK leaves the dialog open, stores nothing, and keeps the text as typed,
            // marked wrong.
            EXPECT_EQ(dialog->ModalResult(), platform::mrNone);
            EXPECT_EQ(str(storedDate()), "<none>");
            EXPECT_EQ(str(field.text()), str(shown));
            EXPECT_TRUE(field.isMarkedWrong());
        }
    }
}

}  // namespace

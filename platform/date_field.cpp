#include "platform/date_field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

#include "platform/formats.h"
#include "platform/interaction.h"

namespace platform {

namespace {

constexpr int SectionCount = 3;
constexpr int SectionWidth[SectionCount] = {2, 2, 4};
constexpr QDateTimeEdit::Section SectionFlag[SectionCount] = {QDateTimeEdit::DaySection, QDateTimeEdit::MonthSection,
                                                              QDateTimeEdit::YearSection};

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
// The numeric keypad of a German keyboard types "," where the date wants ".".
bool isSeparator(QChar c) { return c == u'.' || c == u',' || c == u'-'; }

struct Typed {
    QStringList sections{QString(), QString(), QString()};
    int current = 0;  // SectionCount once a separator has ended the year
    QString beyond;   // keys typed after that: the text is then no date
};

Typed replay(int firstSection, const QString& keys) {
    Typed typed;
    typed.current = firstSection;
    for (const QChar key : keys) {
        if (typed.current == SectionCount) {
            typed.beyond += key;
        } else if (key == DateSeparator) {
            ++typed.current;
        } else {
            QString& section = typed.sections[typed.current];
            section += key;
            if (section.size() == SectionWidth[typed.current] && typed.current < SectionCount - 1)
                ++typed.current;
        }
    }
    return typed;
}

int sectionStart(const QStringList& shown, int section) {
    int start = 0;
    for (int i = 0; i < section; ++i)
        start += int(shown.at(i).size()) + 1;
    return start;
}

}  // namespace

DateField::DateField(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
    // A date set by the program or picked in the calendar replaces what was typed.
    connect(this, &QDateTimeEdit::dateChanged, this, [this] {
        if (m_shownText)
            forgetTyped();
    });
}

std::optional<QDate> DateField::enteredDate() {
    if (!m_shownText)
        return date();
    m_typing.reset();
    const auto entered = parseDate(*m_shownText, ui().today());
    if (!entered || *entered < minimumDate() || *entered > maximumDate()) {
        markWrong(true);
        return std::nullopt;
    }
    forgetTyped();
    setDate(*entered);
    return entered;
}

bool DateField::isMarkedWrong() const { return property("dateWrong").toBool(); }

void DateField::keyPressEvent(QKeyEvent* event) {
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const QChar typed = event->text().size() == 1 ? event->text().front() : QChar();
    if (plain && (isDigit(typed) || isSeparator(typed))) {
        typeKey(isDigit(typed) ? typed : DateSeparator);
        return event->accept();
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        eraseKey();
        return event->accept();
    case Qt::Key_Delete:  // would leave a section half empty
        return event->accept();
    case Qt::Key_Escape:  // the dialog closes without what was typed
        return QDateEdit::keyPressEvent(event);
    default:
        break;
    }

    const int typedSection = m_typing ? replay(m_typing->firstSection, m_typing->keys).current : -1;
    if (m_shownText && !enteredDate()) {
        // Stepping a text that is no date means nothing; moving to a section to mend it does.
        switch (event->key()) {
        case Qt::Key_Left:
            selectSection(sectionAtCursor() - 1);
            return event->accept();
        case Qt::Key_Right:
            selectSection(sectionAtCursor() + 1);
            return event->accept();
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return event->accept();
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // For the dialog's default button; Qt's own handling would announce the old
            // date as changed and so drop the typed text.
            return event->ignore();
        default:
            return QDateEdit::keyPressEvent(event);
        }
    }
    // The arrows go on from the section the typing ended in.
    if (typedSection >= 0)
        setCurrentSection(SectionFlag[std::min(typedSection, SectionCount - 1)]);
    QDateEdit::keyPressEvent(event);
}

void DateField::focusInEvent(QFocusEvent* event) {
    QDateEdit::focusInEvent(event);
    // A date is typed from its day: Qt selects the year when Shift+Tab comes back.
    if (event->reason() == Qt::BacktabFocusReason && !m_shownText)
        setSelectedSection(QDateTimeEdit::DaySection);
}

void DateField::focusOutEvent(QFocusEvent* event) {
    enteredDate();
    QDateEdit::focusOutEvent(event);
}

bool DateField::focusNextPrevChild(bool next) {
    // Qt's date field takes Tab to step through its sections, which traps a user who tabs
    // through a dialog; the window's tab order is taken instead.
    return QWidget::focusNextPrevChild(next);
}

QString DateField::textFromDateTime(const QDateTime& dateTime) const {
    // Qt redraws the field from its date on many occasions; what was typed must survive them.
    if (m_shownText && dateTime == this->dateTime())
        return *m_shownText;
    return QDateEdit::textFromDateTime(dateTime);
}

QValidator::State DateField::validate(QString& text, int& pos) const {
    // Qt would clamp or revert a typed text that it finds wrong.
    if (m_shownText)
        return QValidator::Invalid;
    return QDateEdit::validate(text, pos);
}

void DateField::fixup(QString& text) const {
    if (!m_shownText)
        QDateEdit::fixup(text);
}

void DateField::typeKey(QChar key) {
    // A click or Qt moved the cursor since the last key: the typing starts again there.
    if (m_typing && m_typing->caret != lineEdit()->cursorPosition())
        m_typing.reset();
    const bool began = !m_typing;
    if (began)
        beginTyping();

    const Typed typed = replay(m_typing->firstSection, m_typing->keys);
    // Whatever follows a finished year is kept and shown, so that a whole date typed
    // into the year section is seen to be wrong instead of making a year of its digits.
    bool taken = true;
    if (typed.current < SectionCount) {
        const QString& section = typed.sections.at(typed.current);
        taken = key == DateSeparator ? !section.isEmpty() : section.size() < SectionWidth[typed.current];
    }
    if (!taken) {
        if (began)
            m_typing.reset();
        return;
    }
    m_typing->keys += key;
    showTyping();
}

void DateField::eraseKey() {
    if (!m_typing || m_typing->keys.isEmpty())
        return;
    m_typing->keys.chop(1);
    showTyping();
}

void DateField::beginTyping() {
    QStringList shown = lineEdit()->text().split(DateSeparator);
    if (shown.size() != SectionCount)
        shown = formatDate(date()).split(DateSeparator);
    m_typing = Typing{shown, sectionAtCursor(), {}, -1};
}

void DateField::showTyping() {
    const Typed typed = replay(m_typing->firstSection, m_typing->keys);
    QStringList shown = m_typing->base;
    for (int i = 0; i < SectionCount; ++i) {
        if (!typed.sections.at(i).isEmpty())
            shown[i] = typed.sections.at(i);
    }
    m_shownText = shown.join(DateSeparator);
    if (!typed.beyond.isEmpty())
        *m_shownText += DateSeparator + typed.beyond;
    markWrong(false);  // decided when the typing ends

    QLineEdit* edit = lineEdit();
    const QSignalBlocker blocker(edit);
    edit->setText(*m_shownText);
    if (typed.current == SectionCount) {
        edit->setCursorPosition(int(m_shownText->size()));
    } else {
        const int start = sectionStart(shown, typed.current);
        // The next section, not typed yet, is selected as Qt selects it.
        if (typed.sections.at(typed.current).isEmpty())
            edit->setSelection(start, int(shown.at(typed.current).size()));
        else
            edit->setCursorPosition(start + int(shown.at(typed.current).size()));
    }
    m_typing->caret = edit->cursorPosition();
}

int DateField::sectionAtCursor() const {
    const QLineEdit* edit = lineEdit();
    const int pos = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    return std::min(int(edit->text().left(pos).count(DateSeparator)), SectionCount - 1);
}

void DateField::selectSection(int section) {
    const QStringList shown = lineEdit()->text().split(DateSeparator);
    if (shown.size() != SectionCount)
        return;
    section = std::clamp(section, 0, SectionCount - 1);
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setSelection(sectionStart(shown, section), int(shown.at(section).size()));
}

void DateField::forgetTyped() {
    m_shownText.reset();
    m_typing.reset();
    markWrong(false);
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(textFromDateTime(dateTime()));
}

void DateField::markWrong(bool wrong) {
    if (isMarkedWrong() == wrong)
        return;
    setProperty("dateWrong", wrong);
    setToolTip(wrong ? QStringLiteral("Kein gültiges Datum") : QString());
    // Without a style sheet the background shows it; the style sheets frame the field.
    QPalette marked = palette();
    marked.setColor(QPalette::Base, QColor(0xFF, 0xD7, 0xD7));
    setPalette(wrong ? marked : QPalette());
    style()->unpolish(this);
    style()->polish(this);
    update();
}

QString wrongDateMessage(const QString& fieldName) {
    return QStringLiteral("Bitte geben Sie im Feld „%1“ ein gültiges Datum ein.").arg(fieldName);
}

}  // namespace platform

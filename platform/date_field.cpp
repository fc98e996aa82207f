#include "platform/date_field.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QValidator>
#include <algorithm>

#include "platform/formats.h"
#include "platform/interaction.h"

namespace platform {

namespace {

// The range of Qt's own date field.
const QDate FirstDate(100, 1, 1);
const QDate LastDate(9999, 12, 31);
// The frame of a marked field when no style sheet draws one.
const QColor WrongFrame(0xC6, 0x28, 0x28);

// "15032024", "150324" and "1503" are typed without separators; the rest of the text
// is read as it stands.
QString withSeparators(const QString& text) {
    static const QRegularExpression digitsOnly(QStringLiteral("^(\\d\\d)(\\d\\d)(\\d\\d|\\d\\d\\d\\d)?$"));
    const QRegularExpressionMatch match = digitsOnly.match(text);
    if (!match.hasMatch())
        return text;
    QString dotted = match.captured(1) + DateSeparator + match.captured(2);
    if (match.hasCaptured(3))
        dotted += DateSeparator + match.captured(3);
    return dotted;
}

// The number of digits the year is written with; 0 when the text gives none.
qsizetype yearDigits(const QString& dotted) {
    const QStringList sections = dotted.split(DateSeparator);
    return sections.size() >= 3 ? sections.at(2).trimmed().size() : 0;
}

std::optional<QDate> dateOfText(const QString& text) {
    const QString dotted = withSeparators(text.trimmed());
    // A year of three digits is a four-digit year not yet typed whole; stored as it
    // stands it would move a booking into the year 202.
    if (yearDigits(dotted) == 3)
        return std::nullopt;
    const auto date = parseDate(dotted, ui().today());
    if (date && *date < FirstDate)
        return std::nullopt;
    return date;
}

// A date typed to its end: with a four-digit year, or as the eight digits "ddmmyyyy".
// "15.02" and "15.02.20" on the way to "15.02.2023" read as dates of other years.
std::optional<QDate> wholeDateOfText(const QString& text) {
    if (yearDigits(withSeparators(text.trimmed())) != 4)
        return std::nullopt;
    return dateOfText(text);
}

// A key that types a sign, as opposed to one that moves, picks or closes.
bool typesText(const QKeyEvent& key) {
    const QString text = key.text();
    return !text.trimmed().isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

// The section the position lies in: 0 day, 1 month, 2 year.
int sectionAt(const QString& text, int pos) {
    if (withSeparators(text) != text)
        return pos <= 2 ? 0 : pos <= 4 ? 1 : 2;
    return std::min(int(text.left(pos).count(DateSeparator)), 2);
}

// Every change of the text passes here: typed keys, paste, drop, input methods, undo.
class DateTextValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        // The numeric keypad of a German keyboard types "," where the date wants ".".
        for (QChar& c : input) {
            if (c == u',' || c == u'-')
                c = DateSeparator;
        }
        // A date copied from a mail often comes with blanks around it.
        const qsizetype leading = std::find_if_not(input.cbegin(), input.cend(), [](QChar c) { return c.isSpace(); }) -
                                  input.cbegin();
        input = input.trimmed();
        pos = std::clamp(pos - int(leading), 0, int(input.size()));
        // Any other sign stays shown and makes the text no date: a refused paste
        // ("16. März 2024") would leave the old date to be stored unnoticed.
        return dateOfText(input) ? Acceptable : Intermediate;
    }
};

}  // namespace

DateField::DateField(QWidget* parent)
    : QLineEdit(parent), m_calendarButton(new QToolButton(this)), m_calendar(new QCalendarWidget(this)) {
    setValidator(new DateTextValidator(this));
    // As Qt's own date field: the wheel over the field steps it.
    setFocusPolicy(Qt::WheelFocus);

    m_calendarButton->setArrowType(Qt::DownArrow);
    m_calendarButton->setAutoRaise(true);
    m_calendarButton->setFocusPolicy(Qt::NoFocus);
    m_calendarButton->setCursor(Qt::ArrowCursor);
    connect(m_calendarButton, &QToolButton::clicked, this, &DateField::showCalendar);

    m_calendar->setWindowFlags(Qt::Popup);
    m_calendar->setDateRange(FirstDate, LastDate);
    // The window is German whatever the system's language.
    m_calendar->setLocale(QLocale(QLocale::German, QLocale::Germany));
    // Qt's calendar reads typed digits on its own, as a day of the month it shows or as a
    // year; typing goes into the field instead, which reads it as every date typed.
    m_calendar->setDateEditEnabled(false);
    if (auto* days = m_calendar->findChild<QTableView*>())
        days->installEventFilter(this);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateField::pick);
    connect(m_calendar, &QCalendarWidget::activated, this, &DateField::pick);

    // The calendar leaves the focus to its year box when it hides it after Return or
    // Escape there, and what is typed next would go nowhere.
    if (auto* year = m_calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit")))
        year->installEventFilter(this);
    // The month menu is a pop-up of its own, in front of the calendar.
    if (auto* months = m_calendar->findChild<QMenu*>())
        months->installEventFilter(this);

    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The mark stays until the text is mended, whoever mends it.
        if (isMarkedWrong() && date().isValid())
            markWrong(false);
        // A date half typed waits until the user leaves the field or presses OK, which
        // write it out whole.
        if (const auto whole = wholeDateOfText(text))
            emit dateEntered(*whole);
    });
}

void DateField::setDate(const QDate& date) {
    setText(formatDate(date));
    // A wheel turned over a field nobody typed in steps the day, as in Qt's date field.
    setCursorPosition(0);
    markWrong(false);
}

QDate DateField::date() const { return dateOfText(text()).value_or(QDate()); }

std::optional<QDate> DateField::enteredDate() {
    const auto entered = dateOfText(text());
    if (!entered) {
        markWrong(true);
        return std::nullopt;
    }
    if (const QString written = formatDate(*entered); written != text())
        setText(written);
    markWrong(false);
    return entered;
}

bool DateField::isMarkedWrong() const { return property("dateWrong").toBool(); }

void DateField::showCalendar() {
    if (!isEnabled() || isReadOnly())
        return;
    const QDate shown = date();
    m_calendar->setSelectedDate(shown.isValid() ? shown : ui().today());
    m_calendar->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* shownOn = screen()) {
        const QRect area = shownOn->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - m_calendar->width())));
        if (at.y() + m_calendar->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - m_calendar->height());
    }
    m_calendar->move(at);
    m_calendar->show();
    fitCalendarRows();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

bool DateField::eventFilter(QObject* watched, QEvent* event) {
    // The year box takes the year typed into it; once it hides, the days have the focus.
    if (qobject_cast<QSpinBox*>(watched)) {
        if (event->type() == QEvent::Hide && m_calendar->isVisible())
            m_calendar->setFocus(Qt::PopupFocusReason);
        return QLineEdit::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress || !typesText(*static_cast<QKeyEvent*>(event)))
        return QLineEdit::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Held with Ctrl, Alt or Meta a key is a shortcut, and types no date.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    // The first sign typed starts a new date, as typing into the field tabbed into does.
    if (auto* months = qobject_cast<QMenu*>(watched))
        months->hide();
    m_calendar->hide();
    setFocus(Qt::PopupFocusReason);
    selectAll();
    QCoreApplication::sendEvent(this, event);
    return true;
}

void DateField::fitCalendarRows() {
    // The calendar sizes itself by the font alone; the style sheets' frames and padding
    // make its rows taller, and its last week would be cut off.
    const auto* days = m_calendar->findChild<QTableView*>();
    if (!days)
        return;
    const int missing = days->verticalHeader()->length() - days->viewport()->height();
    if (missing > 0)
        m_calendar->resize(m_calendar->width(), m_calendar->height() + missing);
}

void DateField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F4:
        showCalendar();
        return event->accept();
    case Qt::Key_Down:
        if (event->modifiers() & Qt::AltModifier) {
            showCalendar();
            return event->accept();
        }
        stepBy(-1);
        return event->accept();
    case Qt::Key_Up:
        stepBy(1);
        return event->accept();
    case Qt::Key_PageUp:
        stepBy(10);
        return event->accept();
    case Qt::Key_PageDown:
        stepBy(-10);
        return event->accept();
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void DateField::wheelEvent(QWheelEvent* event) {
    m_wheelAngle += event->angleDelta().y();
    const int steps = m_wheelAngle / 120;
    m_wheelAngle -= steps * 120;
    if (steps != 0)
        stepBy(steps);
    event->accept();
}

void DateField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // As in Qt's own date field: coming to the field by the keyboard, from the program or
    // as its window opens selects the whole date, so a date typed replaces it; a click
    // places the cursor, and the field keeps its cursor when its window comes back.
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        break;
    case Qt::ActiveWindowFocusReason:
        if (!m_hadFocus)
            selectAll();
        break;
    default:
        selectAll();
    }
    m_hadFocus = true;
}

void DateField::focusOutEvent(QFocusEvent* event) {
    // The user is still in the field while the calendar or a menu is open, or while
    // another window is in front.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        enteredDate();
    QLineEdit::focusOutEvent(event);
}

void DateField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeCalendarButton();
}

void DateField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    // The style sheets frame a marked field themselves.
    if (!isMarkedWrong() || !qApp->styleSheet().isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(QPen(WrongFrame, 2));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void DateField::stepBy(int steps) {
    const QDate shown = date();
    if (!shown.isValid())
        return;
    const int section = sectionAt(text(), hasSelectedText() ? selectionStart() : cursorPosition());
    const QDate stepped = section == 0   ? shown.addDays(steps)
                          : section == 1 ? shown.addMonths(steps)
                                         : shown.addYears(steps);
    if (!stepped.isValid() || stepped < FirstDate || stepped > LastDate)
        return;
    // Replaced as typing replaces it, so Ctrl+Z takes the step back.
    selectAll();
    insert(formatDate(stepped));
    // The section stays selected, so typing replaces it, as in Qt's own date field.
    const int dayMonthYear[3][2] = {{0, 2}, {3, 2}, {6, 4}};
    setSelection(dayMonthYear[section][0], dayMonthYear[section][1]);
}

void DateField::pick(const QDate& date) {
    // A double click reports the day twice.
    if (!m_calendar->isVisible())
        return;
    m_calendar->hide();
    setDate(date);
    emit datePicked(date);
}

void DateField::markWrong(bool wrong) {
    if (isMarkedWrong() == wrong)
        return;
    setProperty("dateWrong", wrong);
    setToolTip(wrong ? QStringLiteral("Kein gültiges Datum") : QString());
    // The style sheets' rule for the property takes effect only on a new polish.
    style()->unpolish(this);
    style()->polish(this);
    placeCalendarButton();
    update();
}

void DateField::placeCalendarButton() {
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int side = std::max(0, height() - 2 * frame);
    m_calendarButton->setGeometry(width() - frame - side, frame, side, side);
    setTextMargins(0, 0, side, 0);
}

QString wrongDateMessage(const QString& fieldName) {
    return QStringLiteral("Bitte geben Sie im Feld „%1“ ein gültiges Datum ein.").arg(fieldName);
}

}  // namespace platform

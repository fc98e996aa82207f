#include "platform/name_box.h"

#include <QCompleter>
#include <QLineEdit>

#include "platform/name_rule.h"

namespace platform {

NameBox::NameBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { compareCase(false); });
    // After Qt's own match on the same signal, which it connected when the box became editable.
    connect(lineEdit(), &QLineEdit::editingFinished, this, &NameBox::takeListSpelling);
    compareCase(true);
}

QStringList NameBox::items() const {
    QStringList listed;
    listed.reserve(count());
    for (int i = 0; i < count(); ++i)
        listed.append(itemText(i));
    return listed;
}

void NameBox::addNames(const QStringList& names) {
    NameSet held(items());
    for (const QString& name : names)
        if (held.insert(name).added)
            addItem(name);
}

void NameBox::focusInEvent(QFocusEvent* event) {
    // Each visit starts untouched: only a text the user edits in it may change its spelling.
    compareCase(true);
    QComboBox::focusInEvent(event);
}

void NameBox::compareCase(bool exactly) {
    if (QCompleter* names = completer())
        names->setCaseSensitivity(exactly ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void NameBox::takeListSpelling() {
    const QCompleter* names = completer();
    if (!names || names->caseSensitivity() == Qt::CaseSensitive)
        return;  // untouched: the text keeps its spelling
    // The first item the list takes for the text: a box that inserts typed texts may
    // have added this spelling below the list's own.
    const QString text = currentText();
    if (text.isEmpty())
        return;
    const QStringList listed = items();
    const qsizetype held = NameSet(listed).indexOf(text);
    if (held >= 0 && (held != currentIndex() || listed.at(held) != text))
        setCurrentIndex(int(held));
}

}  // namespace platform

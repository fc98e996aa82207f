#include "platform/name_box.h"

#include <QCompleter>
#include <QLineEdit>

namespace platform {

NameBox::NameBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { compareCase(false); });
    compareCase(true);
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

}  // namespace platform

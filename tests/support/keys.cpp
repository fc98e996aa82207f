#include "tests/support/keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace testing_keys {

void pressKey(QWidget* target, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

void typeText(QWidget* target, const QString& text) {
    for (const QChar c : text)
        pressKey(target, Qt::Key(c.toUpper().unicode()), QString(c));
}

QWidget* tabFromFocus() {
    pressKey(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget();
}

}  // namespace testing_keys

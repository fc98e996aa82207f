/*
 * Sends synthetic key and wheel events straight to widgets, as user input would reach them.
 * pressKey sends one press and release. typeText maps each character to a key through pressKey.
 * typeAtFocus re-resolves the target before every character.
 */
#include "tests/support/keys.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace testing_keys {

void pressKey(QWidget* target, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    // sendEvent delivers at once, without the event queue, so the widget has handled the key when
    // this returns.
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

void typeText(QWidget* target, const QString& text) {
    static const QHash<QChar, Qt::Key> named{{u'←', Qt::Key_Left}, {u'→', Qt::Key_Right}, {u'↑', Qt::Key_Up},
                                             {u'↓', Qt::Key_Down}, {u'⌫', Qt::Key_Backspace}, {u'⇥', Qt::Key_Tab},
                                             {u'⏎', Qt::Key_Return}};
    for (const QChar c : text) {
        if (named.contains(c))
            pressKey(target, named.value(c));
        else
            pressKey(target, Qt::Key(c.toUpper().unicode()), QString(c));
    }
}

void typeAtFocus(const QString& text) {
    for (const QChar c : text) {
        // The target is looked up again for each character, because a key may open or close a
        // pop-up, as typing into a combo box can.
        QWidget* popup = QApplication::activePopupWidget();
        QWidget* target = popup ? popup->focusWidget() : QApplication::focusWidget();
        // A pop-up without a focus widget gets the key itself.
        typeText(target ? target : popup, QString(c));
    }
}

QWidget* tabFromFocus() {
    pressKey(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab's handling moves the focus synchronously, so the new focus widget is known here.
    return QApplication::focusWidget();
}

void turnWheel(QWidget* target, int notches) {
    const QPointF at = QRectF(target->rect()).center();
    // One notch is 120 units of angle delta: 3 notches send 360. The position is the widget's
    // centre, also mapped to global coordinates.
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &wheel);
}

}  // namespace testing_keys

#include "ledger/evaluation_keys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QScopedValueRollback>

namespace ledger {

namespace {

bool isReturn(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

ComboChoice::ComboChoice(QComboBox* box, const QString& dialogItem)
    : QObject(box), m_box(box), m_dialogItem(dialogItem) {
    connect(box, &QComboBox::activated, this, &ComboChoice::activated);
    box->installEventFilter(this);
}

void ComboChoice::activated(int index) {
    if (m_stepping && m_box->itemText(index) == m_dialogItem)
        return;
    emit chosen(index);
}

bool ComboChoice::eventFilter(QObject* watched, QEvent* event) {
    // Keys and the wheel reach the box itself only while its list is closed.
    if (watched != m_box)
        return false;
    if (event->type() == QEvent::KeyPress) {
        if (!isReturn(*static_cast<QKeyEvent*>(event)))
            return step(event);
        if (m_box->currentIndex() >= 0)
            emit chosen(m_box->currentIndex());
        return true;
    }
    return event->type() == QEvent::Wheel && step(event);
}

// The box handles the event now, so its activation is known as a step. A key it leaves
// unhandled stays unaccepted and still goes on to the parents.
bool ComboChoice::step(QEvent* event) {
    const QScopedValueRollback<bool> stepping(m_stepping, true);
    static_cast<QObject*>(m_box)->event(event);
    return true;
}

SpaceClicksCell::SpaceClicksCell(QAbstractItemView* view) : QObject(view), m_view(view) {
    view->installEventFilter(this);
}

bool SpaceClicksCell::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier || !m_view->currentIndex().isValid())
        return false;
    emit m_view->clicked(m_view->currentIndex());
    return true;
}

}  // namespace ledger

/*
 * Hands plain Tab and Shift+Tab from a Qt date field to its window, so the focus moves to the next
 * control instead of the next date section.
 */
#include "platform/date_field_tab.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>

namespace platform {

namespace {

class TabLeaves : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        // With Ctrl or Alt held, Tab goes to the field as before.
        if (!tab || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        // The window moves the focus on from its focus widget, the field itself.
        auto* field = static_cast<QWidget*>(watched);
        QCoreApplication::sendEvent(field->window(), event);
        return true;
    }
};

}  // namespace

void tabLeavesDateField(QDateTimeEdit* field) {
    // The filter is parented to the field, so it is deleted with it.
    field->installEventFilter(new TabLeaves(field));
}

}  // namespace platform

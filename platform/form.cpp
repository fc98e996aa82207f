/*
 * Shows dialogs modally through the interaction seam and keeps a modal result beside QDialog's
 * own. setModalResult closes with Accepted for mrOk or mrYes and Rejected for any other result,
 * while done fills in mrOk or mrCancel only when no result was set. The Polish event fits texts
 * once before the first showing, and placeBottomButtons lays out buttons right to left.
 */
#include "platform/form.h"

#include <QEvent>

#include "platform/text_fit.h"

namespace platform {

namespace {
constexpr int ButtonHeight = 22;
}

Form::Form(QWidget* parent) : QDialog(parent) {}

int Form::ShowModal() {
    // Reset first so that a result left from an earlier showing does not stop done() from filling
    // in mrOk or mrCancel during this one.
    m_modalResult = mrNone;
    m_modalResult = ui().showModal(*this);
    return m_modalResult;
}

void Form::setModalResult(int result) {
    m_modalResult = result;
    if (result != mrNone)
        QDialog::done(result == mrOk || result == mrYes ? QDialog::Accepted : QDialog::Rejected);
}

void Form::makeFixedSize() {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
}

bool Form::event(QEvent* event) {
    if (event->type() == QEvent::Polish)
        keepTextsWhole(*this);
    return QDialog::event(event);
}

void Form::done(int r) {
    if (m_modalResult == mrNone)
        m_modalResult = r == QDialog::Accepted ? mrOk : mrCancel;
    QDialog::done(r);
}

void Form::placeBottomButtons(QWidget* reference, std::initializer_list<QWidget*> rightToLeft, int gap,
                              int moveDown) {
    // Right edges in this form's coordinates, so reference and buttons may sit in
    // different panels.
    int rightEdge = reference->mapTo(this, QPoint(reference->width(), 0)).x() + 1;
    for (QWidget* button : rightToLeft) {
        fitTextWidth(*button);
        const QWidget* parent = button->parentWidget();
        // The edge is kept in form coordinates but setGeometry takes the button parent's, so the x
        // is mapped back.
        const int x = parent->mapFrom(this, QPoint(rightEdge - button->width(), 0)).x();
        button->setGeometry(x, button->y() + moveDown, button->width(), ButtonHeight);
        rightEdge -= button->width() + gap;
    }
}

}  // namespace platform

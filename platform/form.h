#pragma once
// Base of every dialog: a modal result that buttons set and callers read.

#include <QDialog>
#include <initializer_list>

#include "platform/interaction.h"

namespace platform {

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    // Shows the dialog through the interaction seam and returns its result.
    int ShowModal();
    int ModalResult() const { return m_modalResult; }
    // Closes the dialog with the given result (mrNone keeps it open).
    void setModalResult(int result);

protected:
    // Keeps the designed size: no resizing, only title, system menu and close button.
    void makeFixedSize();
    // Before the first showing every button and combo box is fitted to its text for good.
    bool event(QEvent* event) override;
    // Closing without a result set (Escape, the window's close button) means mrCancel.
    void done(int r) override;
    // Places the bottom buttons right-aligned against the reference control: the first
    // button's right edge one unit right of the reference's right edge, each further
    // button `gap` units left of the previous one; all get height 22 and move `moveDown`
    // units below their designed place. Each button is first widened to its caption.
    void placeBottomButtons(QWidget* reference, std::initializer_list<QWidget*> rightToLeft,
                            int gap = 10, int moveDown = 5);

private:
    int m_modalResult = mrNone;
};

}  // namespace platform

#pragma once
// Base of every dialog: a modal result that buttons set and callers read.

#include <QDialog>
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
    void done(int r) override;
    // Places the bottom buttons right-aligned against the reference control.
    void placeBottomButtons(QWidget* reference, std::initializer_list<QWidget*> rightToLeft);

private:
    int m_modalResult = mrNone;
};

}  // namespace platform

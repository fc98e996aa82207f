#pragma once
// A small modal dialog asking for one line of text.

#include "platform/form.h"
#include "ui_TqkInput.h"

namespace store {

class TqkInput : public platform::Form, public Ui::TqkInput {
    Q_OBJECT
public:
    explicit TqkInput(QWidget* parent = nullptr);

    // Puts the chosen folder into the edit; a cancelled choice leaves it alone.
    void bnDirClick();
    void FormShow();
    // Keeps the dialog's title bar clear of a menu bar at the top of the screen.
    void FormActivate();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
};

// True for OK, also with an empty text; Value unchanged otherwise. The dialog's
// parent is `parent`, else the active window.
bool InputBox(const QString& caption, const QString& prompt, QString& value, bool showDir,
              QWidget* parent = nullptr);

}  // namespace store

#pragma once
// A small modal dialog asking for one line of text.

#include "platform/form.h"
#include "ui_TqkInput.h"

namespace store {

class TqkInput : public platform::Form, public Ui::TqkInput {
    Q_OBJECT
public:
    explicit TqkInput(QWidget* parent = nullptr);

    void bnDirClick();
    void FormShow();
    void FormActivate();

protected:
    void showEvent(QShowEvent* event) override;
};

// True for OK, also with an empty text; Value unchanged otherwise.
bool InputBox(const QString& caption, const QString& prompt, QString& value, bool showDir);

}  // namespace store

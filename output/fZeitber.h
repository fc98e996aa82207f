#pragma once
// The period dialog: asks for a start and an end date in two date fields, MaskEdit1 and
// MaskEdit2. OK is refused, with the focus in the field refused, while a field holds no
// date or the start lies after the end; after an OK result fromDate() and toDate() are
// valid.

#include <QDate>

#include "platform/form.h"
#include "ui_TF_Zeitbereich.h"

namespace output {

class TF_Zeitbereich : public platform::Form, public Ui::TF_Zeitbereich {
    Q_OBJECT
public:
    explicit TF_Zeitbereich(QWidget* parent = nullptr);

    // Both dates set to today, the end date not yet changed by hand.
    void FormCreate();
    // Moves the end date along with a later start, once the start is entered whole,
    // until the end is changed by hand.
    void MaskEdit1Change();
    void MaskEdit2Change();
    // Closes with mrOk only for two valid dates with the start not after the end.
    void OKBtnClick();

    // The dates of the fields; an invalid QDate when a text is no date.
    QDate fromDate() const;
    QDate toDate() const;

private:
    bool m_endDateChanged = false;
};

}  // namespace output

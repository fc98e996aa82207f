#pragma once
// The print-period dialog: the first and last day of the bookings to print. Its OK
// writes PrintFromDate and PrintToDate itself and stays open on a date that is none;
// the caller reads only the result.

#include "platform/form.h"
#include "ui_TF_Drucken.h"

namespace output {

class TF_Drucken : public platform::Form, public Ui::TF_Drucken {
    Q_OBJECT
public:
    explicit TF_Drucken(QWidget* parent = nullptr);

    void FormCreate();
    void bnOKClick();
};

}  // namespace output

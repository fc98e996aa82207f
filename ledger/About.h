#pragma once
// The about box: program name and build.

#include "platform/form.h"
#include "ui_TF_About.h"

namespace ledger {

class TF_About : public platform::Form, public Ui::TF_About {
    Q_OBJECT
public:
    explicit TF_About(QWidget* parent = nullptr);

    void FormCreate();
};

}  // namespace ledger

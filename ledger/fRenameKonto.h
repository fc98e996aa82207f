#pragma once
// Asks for the new name of a person; the persons dialog fills edOld and reads edNew.

#include "platform/form.h"
#include "ui_TF_RenameKonto.h"

namespace ledger {

class TF_RenameKonto : public platform::Form, public Ui::TF_RenameKonto {
    Q_OBJECT
public:
    explicit TF_RenameKonto(QWidget* parent = nullptr);

    void FormCreate();
};

}  // namespace ledger

#pragma once
// The export dialog: writes every booking of the open ledger as a CSV file on
// "Starten" and stays open for a further file until "Abbrechen".

#include "platform/form.h"
#include "ui_TF_Export.h"

namespace output {

class TF_Export : public platform::Form, public Ui::TF_Export {
    Q_OBJECT
public:
    explicit TF_Export(QWidget* parent = nullptr);

    // Writes the file named in edFile; refuses the open ledger, asks before replacing an
    // existing file (in words of their own for a ledger) and reports a failed write.
    // True when the file was written.
    bool bnStartClick();
};

}  // namespace output

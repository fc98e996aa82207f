#pragma once
// The persons dialog: adds, deletes and renames the persons of the household. Every
// change is saved to the settings at once; a rename also rewrites the open ledger.

#include "platform/form.h"
#include "ui_TF_Personen.h"

namespace ledger {

class TF_Personen : public platform::Form, public Ui::TF_Personen {
    Q_OBJECT
public:
    explicit TF_Personen(QWidget* parent = nullptr);

    void FormCreate();
    void bnNewPersonClick();
    void bnDelPersonClick();
    void bnRenamePersonClick();
    void bnHelpClick();
    void SavePersonData();

private:
    // The listed names in the settings' form: each followed by the terminator.
    QString personsText() const;
};

}  // namespace ledger

#pragma once
// The category chooser of the evaluation: every category with a check box; OK keeps
// the ticks in ChosenCategories, so the next chooser of the run opens with them.

#include <QStringList>

#include "platform/form.h"
#include "ui_TF_ChooseKat.h"

namespace ledger {

class TF_ChooseKat : public platform::Form, public Ui::TF_ChooseKat {
    Q_OBJECT
public:
    explicit TF_ChooseKat(QWidget* parent = nullptr);
    // Saves the window position (FormDestroy).
    ~TF_ChooseKat() override;

    void FormCreate();
    void bnOkClick();
    void FormDestroy();

    // The texts of the ticked items, in list order.
    QStringList tickedCategories() const;
};

}  // namespace ledger

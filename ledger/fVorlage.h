#pragma once
// The template dialog: lists earlier bookings (and parts of split bookings) that match
// a search text, so the booking dialog can take one over.

#include <QStringList>

#include "platform/form.h"
#include "ui_TF_Vorlage.h"

namespace ledger {

class TF_Vorlage : public platform::Form, public Ui::TF_Vorlage {
    Q_OBJECT

public:
    explicit TF_Vorlage(QWidget* parent = nullptr);

    // "Einnahme" or "Ausgabe": which bookings qualify.
    QString FindType;
    // The template lines (person, text, category, payee, amount joined by U+0001).
    QStringList slFind;

    void FormCreate();
    void FormShow();
    void bnStartClick();
    QString sgfindGetValue(int ACol, int ARow) const;
    void sgfindCellDblClick(int Column, int Row);
    void bnToolOKClick();
    void bnToolESCClick();
    void bnHelpClick();
    // The line of the selected grid row; empty when no row is selected.
    QString SelectedLine() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Model;
    Model* m_model = nullptr;
};

}  // namespace ledger

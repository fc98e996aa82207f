#pragma once
// The split dialog: the head of a split booking (description, total, date, receipt
// number, payee) and its parts, each entered through the booking dialog in part mode.
// Nothing reaches the ledger here; the opener reads the dialog after OK.

#include <QList>

#include "ledger/split_parts.h"
#include "platform/form.h"
#include "ui_TF_Splittbuchung.h"

class QAction;
class QMenu;

namespace ledger {

class TF_Beleg;

class TF_Splittbuchung : public platform::Form, public Ui::TF_Splittbuchung {
    Q_OBJECT
public:
    enum Column { colPerson = 0, colText = 1, colCategory = 2, colAmount = 3 };

    explicit TF_Splittbuchung(QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void edSummeChangeTracking();
    // Shows the sum of the parts and the difference to the total; returns the difference.
    QString CalcNew();
    void bnAddClick();
    void sgSplittCellDblClick(int Column, int Row);
    void Einzelbuchungbearbeiten1Click();
    void Einzelbuchunglschen1Click();
    void bnOKClick();
    void bnHelpClick();

    // The grid's rows as parts, values in stored form.
    QList<SplitPart> Parts() const;
    void SetParts(const QList<SplitPart>& parts);
    // Head and parts as the opener stores them.
    SplitBookingInput Booking() const;

    QMenu* PopupMenu1;
    QAction* Einzelbuchungbearbeiten1;
    QAction* Einzelbuchunglschen1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    QStringList amounts() const;
    // The booking dialog's caption: base, and ", Rest = " with the amount still open.
    QString partCaption(const QString& base) const;
    // Shows the part editor until it is cancelled or returns an amount that is a number.
    bool showPartEditor(TF_Beleg& dialog);
    // The part the editor holds, cleaned for storing.
    static SplitPart partFrom(const TF_Beleg& dialog);

    // What the last part added in this dialog held, to preset the next one.
    QString StartPerson;
    QString LastStrDate;
    QString LastBetrag;
    QString LastKat;
    QString LastUKat;
    QString LastBuchung;
    QString LastEmPfaenger;
};

}  // namespace ledger

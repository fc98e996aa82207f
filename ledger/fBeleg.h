#pragma once
// The booking dialog: enters a new income or expense, changes an ordinary booking, and
// edits one part of a split booking (part mode: the caption contains "Splittbuchung").
// Its mode is carried by texts: lbBuchung containing "Neu" means a new booking, containing
// "Einnahme" an income; lbID holds the ID of the booking being edited.

#include "platform/form.h"
#include "ui_TF_Beleg.h"

namespace ledger {

class TFrm_Main;

class TF_Beleg : public platform::Form, public Ui::TF_Beleg {
    Q_OBJECT

public:
    // mainForm receives new and edited bookings; a part editor of a split booking needs none.
    explicit TF_Beleg(QWidget* parent = nullptr, TFrm_Main* mainForm = nullptr);

    // The mode texts and colours of a new or edited income or expense.
    void SetBookingType(bool isNew, bool income);
    // Selects the entry of cbPerson equal to name ignoring case; none when the list lacks it.
    void SelectPerson(const QString& name);
    // A stored person: the list's entry equal to name ignoring case, else the name as it
    // stands, so that a person the persons list no longer holds is not lost.
    void ShowPerson(const QString& name);
    // The DataList index of the booking being edited; its other fields are kept.
    void SetEditedRecord(qint64 record) { m_editedRecord = record; }

    void FormCreate();
    // Builds the record; a new one is stored and indexed, an edited one is left in
    // EditedRecordLine. False when the amount was refused (the error box was shown).
    bool AddBillData();
    void bnOKClick();
    void cbBuchTypeClosePopup();
    void cbKatCloseup();
    void cbKatExit();
    void cbUKatExit();
    void edBuchungChangeTracking();
    // Completes the booking text from earlier bookings after a key that typed text.
    void edBuchungKeyUp(int key, const QString& typed);
    void bnVorlageClick();
    void bnHelpClick();
    void dtpClosePicker();
    void cbUKatClosePopup();
    void cbEmpfaengerClosePopup();
    void cbPersonClosePopup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isNewBooking() const;
    bool isIncome() const;
    bool isPartMode() const;
    // The sub-categories of the main category in cbKat; cbUKat keeps its text.
    void fillSubCategories();
    // Takes a template line (person, text, category, payee, amount) into the controls.
    void takeTemplate(const QString& line);

    TFrm_Main* m_main;
    qint64 m_editedRecord = -1;
    QString m_storedId;  // the ID of the booking AddBillData stored or rebuilt
};

}  // namespace ledger

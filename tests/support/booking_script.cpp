/*
 * Queues one expected TF_Beleg modal on a ScriptedInteraction. When the modal is shown, the
 * handler types the category as keystrokes, fills the text and amount, and presses OK.
 */
#include "tests/support/booking_script.h"

#include <QApplication>

#include "ledger/fBeleg.h"
#include "tests/support/keys.h"
#include "tests/support/scripted_interaction.h"

namespace testing_booking {

void expectTypedBooking(ScriptedInteraction& interaction, const QString& typedCategory, const QString& text,
                        const QString& amount) {
    interaction.expectModal(
        [typedCategory, text, amount](QDialog& shown) {
            auto& dialog = dynamic_cast<ledger::TF_Beleg&>(shown);
            // Makes the dialog the active window so focus and typed keys go to it.
            QApplication::setActiveWindow(&dialog);
            dialog.cbKat->setFocus(Qt::TabFocusReason);
            // Goes through typeAtFocus so each key reaches the combo box's pop-up when one is
            // open, as the user's keys would.
            testing_keys::typeAtFocus(typedCategory);
            dialog.edBuchung->setPlainText(text);
            dialog.edBetrag->setText(amount);
            dialog.bnOK->click();
            // The result is read only after OK's click has run the dialog's own handling.
            return ScriptedInteraction::resultOf(dialog);
        },
        "TF_Beleg");
}

}  // namespace testing_booking

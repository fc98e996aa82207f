// The split dialog driven through its controls; each part goes through the booking
// dialog in part mode, answered by the scripted interaction.

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSet>
#include <gtest/gtest.h>

#include "ledger/fBeleg.h"
#include "ledger/fSplittbuchung.h"
#include "ledger_rows.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/keys.h"
#include "tests/support/main_window_fixture.h"

namespace {

using platform::MessageKind;

// Stored part texts hold this character wherever the editor's text had a newline, as the text
// column check in the three-part test shows.
const QChar B(0x0002);  // a line break inside a part's text

// Brace-initialized in field order: person, text, main category, sub category, amount, payee. An
// empty string leaves the editor's preset value in place.
struct PartInput {
    QString person, text, mainCategory, subCategory, amount, payee;
};

// What the part editor showed before the scripted user typed.
struct Shown {
    // Filled from the editor before anything is typed, so it records the values the split dialog
    // preset for that part.
    QString caption, person, mainCategory, text, amount, payee;
    bool payeeEnabled = true;
};

// Each test starts with a saved ledger whose only record has receipt number 4, and with the
// persons Anna and Ben stored as one setting in which each name is followed by QChar(3).
class SplitDialogTest : public MainWindowFixture {
protected:
    // The ledger file and the persons setting are written before the main window is created so
    // that the window starts with them. The split dialog is created last, with the window as its
    // parent.
    void SetUp() override {
        MainWindowFixture::SetUp();
        auto list = testing_ledger::emptyLedger();
        testing_ledger::addRecord(*list, {{"Beleg", "4"}, {"Datum", "01.01.2024"}, {"Buchungstext", "Lohn"}, {"Ein", "1000,00"}});
        // An ASSERT in SetUp stops the test, so no test runs against a ledger that was not saved.
        ASSERT_TRUE(list->SavecsvFile(defaultLedgerPath()));
        writeSetting("Personen", "Namen", QString("Anna") + QChar(3) + "Ben" + QChar(3));
        createMainWindow();
        dialog = std::make_unique<ledger::TF_Splittbuchung>(&window());
    }
    // Resetting first destroys the dialog while the main window it was parented to still exists,
    // before the fixture tears the window down.
    void TearDown() override {
        dialog.reset();
        MainWindowFixture::TearDown();
    }

    // Answers the next part editor: records what it showed, types `in` (empty values are
    // left as preset) and clicks OK.
    void expectPart(const PartInput& in) {
        // Each call queues one answer for the next modal named TF_Beleg. Answers queued before
        // several clicks are used in the order the editors open, so each expectPart pairs with one
        // add or edit.
        interaction().expectModal(
            [this, in](QDialog& d) {
                // The reference cast throws std::bad_cast if some other dialog opens under this
                // name, which fails the test.
                auto& editor = dynamic_cast<ledger::TF_Beleg&>(d);
                // Recorded first, so the presets are seen before they are overwritten.
                shown.push_back({editor.windowTitle(), editor.cbPerson->currentText(), editor.cbKat->currentText(),
                                 editor.edBuchung->toPlainText(), editor.edBetrag->text(),
                                 editor.cbEmpfaenger->currentText(), editor.cbEmpfaenger->isEnabled()});
                if (!in.person.isEmpty())
                    editor.cbPerson->setCurrentText(in.person);
                if (!in.mainCategory.isEmpty())
                    editor.cbKat->setCurrentText(in.mainCategory);
                if (!in.subCategory.isEmpty())
                    editor.cbUKat->setCurrentText(in.subCategory);
                if (!in.text.isEmpty())
                    editor.edBuchung->setPlainText(in.text);
                if (!in.amount.isEmpty())
                    editor.edBetrag->setText(in.amount);
                // Once the payee is fixed by the first part, the field is disabled and any payee
                // given here is skipped.
                if (!in.payee.isEmpty() && editor.cbEmpfaenger->isEnabled())
                    editor.cbEmpfaenger->setCurrentText(in.payee);
                // When the editor refuses its input with a message, it reopens, and the next
                // queued answer handles it as it was left.
                editor.bnOK->click();
                return ScriptedInteraction::resultOf(d);
            },
            "TF_Beleg");
    }

    // Collects value index c of every part, in row order, for comparing a whole column at once.
    QStringList column(int c) const {
        QStringList texts;
        for (const ledger::SplitPart& part : dialog->Parts())
            texts << part.values().at(c);
        return texts;
    }

    std::unique_ptr<ledger::TF_Splittbuchung> dialog;
    // Grows across every editor a test opens, so an index is the order in which the editors
    // opened.
    std::vector<Shown> shown;
};

// The receipt number 5 is one past the 4 stored in SetUp. Add depends only on whether the total
// field has text.
TEST_F(SplitDialogTest, NewDialogShowsNoSumAndAddsOnlyWithATotal) {
    dialog->show();
    EXPECT_EQ(dialog->lbSumme->text(), "0,00 €");
    EXPECT_FALSE(dialog->bnAdd->isEnabled());
    EXPECT_EQ(dialog->edBeleg->text(), "5");
    EXPECT_EQ(dialog->cbSplittEmpfaenger->currentText(), "");
    dialog->edSumme->setText("100");
    EXPECT_TRUE(dialog->bnAdd->isEnabled());
    dialog->edSumme->clear();
    EXPECT_FALSE(dialog->bnAdd->isEnabled());
}

// Parts of 30, 45,5 and 20 give 95,50 against a total of 100, a difference of 4,50. Changing 20 to
// 24,5 closes the gap.
TEST_F(SplitDialogTest, ThreePartsWhoseSumDiffersAreRefusedUntilTheyMatch) {
    dialog->edInhalt->setText("Wocheneinkauf");
    dialog->edSumme->setText("100");

    expectPart({"Anna", "Brot\nund Butter", "Lebensmittel", "Bäcker", "30", "Markt"});
    // Only person and amount change, so text, categories and payee stay as copied from the first
    // part.
    expectPart({"Ben", "", "", "", "45,5", ""});
    // The person is left empty, so the part keeps the person copied from the second part.
    expectPart({"", "Stifte", "Schule", "Hefte", "20", ""});
    for (int i = 0; i < 3; ++i)
        dialog->bnAdd->click();

    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].caption, "Neue Ausgabe buchen... (Splittbuchung), Rest = 100,00");
    EXPECT_TRUE(shown[0].payeeEnabled);
    // The second part starts as a copy of the first, with the payee fixed.
    EXPECT_EQ(shown[1].caption, "Neue Ausgabe buchen... (Splittbuchung), Rest = 70,00");
    EXPECT_EQ(shown[1].person, "Anna");
    EXPECT_EQ(shown[1].mainCategory, "Lebensmittel");
    EXPECT_EQ(shown[1].text, "Brot\nund Butter");
    EXPECT_EQ(shown[1].amount, "30");
    EXPECT_EQ(shown[1].payee, "Markt");
    EXPECT_FALSE(shown[1].payeeEnabled);
    EXPECT_EQ(dialog->cbSplittEmpfaenger->currentText(), "Markt");

    EXPECT_EQ(column(ledger::TF_Splittbuchung::colText),
              (QStringList{QString("Brot") + B + "und Butter", QString("Brot") + B + "und Butter", "Stifte"}));
    // The main and sub category are joined with a colon.
    EXPECT_EQ(column(ledger::TF_Splittbuchung::colCategory), (QStringList{"Lebensmittel:Bäcker", "Lebensmittel:Bäcker", "Schule:Hefte"}));
    EXPECT_EQ(dialog->lbSumme->text(), "95,50 € (Differenz: 4,50)");

    interaction().expectMessage(MessageKind::Warning,
                                "Warnung: Die angegebene Summe und die Summe der Einzelbuchungen stimmen nicht überein!");
    dialog->bnOK->click();
    EXPECT_EQ(dialog->ModalResult(), platform::mrNone);

    // Editing the third part to 24,5 makes the parts add up to the total.
    dialog->sgSplitt->selectRow(2);
    expectPart({"", "", "", "", "24,5", ""});
    dialog->Einzelbuchungbearbeiten1->trigger();
    // The rest is the total minus all parts, 100 − 95,5, still counting the part being edited.
    EXPECT_EQ(shown[3].caption, "Ausgabe bearbeiten... (Splittbuchung), Rest = 4,50");
    EXPECT_EQ(shown[3].amount, "20");
    EXPECT_EQ(shown[3].text, "Stifte");
    EXPECT_EQ(dialog->lbSumme->text(), "100,00 € (Differenz: 0,00)");

    dialog->bnOK->click();
    EXPECT_EQ(dialog->ModalResult(), platform::mrOk);
    EXPECT_EQ(column(ledger::TF_Splittbuchung::colAmount), (QStringList{"30", "45,5", "24,5"}));
}

// The refused word is shown as an error and the editor reopens. The category with no sub category
// is stored with a trailing colon.
TEST_F(SplitDialogTest, PartAmountThatIsNoNumberIsRefusedWhenEntered) {
    dialog->edSumme->setText("10");
    expectPart({"Anna", "Miete", "Wohnen", "", "zehn", "Vermieter"});
    interaction().expectMessage(MessageKind::Error, "'zehn' ist kein gültiger Gleitkommawert.");
    expectPart({"", "", "", "", "10", ""});
    dialog->bnAdd->click();

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, "Miete");  // the editor came back as it was left
    EXPECT_EQ(shown[1].amount, "zehn");
    EXPECT_EQ(dialog->Parts(), (QList<ledger::SplitPart>{{"Anna", "Miete", "Wohnen:", "10"}}));
}

// A full stop is not accepted as a decimal or thousands mark. 0,5 + 0,5 matches the total of 1
// exactly.
TEST_F(SplitDialogTest, SumLabelAddsThePartsExactlyAndRefusesAFullStop) {
    dialog->edSumme->setText("1");
    expectPart({"Anna", "Brot", "Essen", "", "1.000", ""});
    interaction().expectMessage(MessageKind::Error, "'1.000' ist kein gültiger Gleitkommawert.");
    expectPart({"", "", "", "", "0,5", ""});
    // The second editor opens preset with the first part's amount, so only the text is typed.
    expectPart({"", "Butter", "", "", "", ""});  // preset with the first part's 0,5
    dialog->bnAdd->click();
    dialog->bnAdd->click();
    EXPECT_EQ(column(ledger::TF_Splittbuchung::colAmount), (QStringList{"0,5", "0,5"}));
    EXPECT_EQ(dialog->lbSumme->text(), "1,00 € (Differenz: 0,00)");

    // Parts finer than cents come only from a stored ledger; the label adds them exactly.
    dialog->SetParts({{"Anna", "Brot", "Essen:", "0,005"}, {"", "Butter", "Essen:", "0,005"}});
    // Called after SetParts so the label shows the new parts.
    dialog->CalcNew();
    EXPECT_EQ(dialog->lbSumme->text(), "0,01 € (Differenz: 0,99)");
}

// A part is money. An amount finer than cents is refused on OK when it was stored so, the
// part marked, and in the part editor where it is typed; each message names the field as
// its dialog shows it.
TEST_F(SplitDialogTest, PartAmountFinerThanCentsIsRefused) {
    // Half of 20,25 each, as the dialog once took them.
    dialog->edInhalt->setText("Strom und Gas");
    // The two parts add to exactly 20,25, so only the cents check can refuse OK.
    dialog->edSumme->setText("20,25");
    dialog->cbSplittEmpfaenger->setEditText("Stadtwerke");
    dialog->SetParts({{"Anna", "Strom", "Wohnen:Strom", "10,125"}, {"Ben", "Gas", "Wohnen:Gas", "10,125"}});
    dialog->sgSplitt->selectRow(1);
    interaction().expectMessage(MessageKind::Warning,
                                "Bitte geben Sie im Feld „Aus“ einen Betrag mit höchstens zwei Nachkommastellen ein.");
    dialog->bnOK->click();
    EXPECT_EQ(dialog->ModalResult(), platform::mrNone);
    // The first offending row becomes current, even though row 1 had been selected.
    EXPECT_EQ(dialog->sgSplitt->currentRow(), 0);

    // This edits row 0, which the refusal made current. The editor names the field by its own
    // caption.
    expectPart({"", "", "", "", "10,125", ""});
    interaction().expectMessage(
        MessageKind::Warning,
        "Bitte geben Sie im Feld „Ausgabe (Brutto)“ einen Betrag mit höchstens zwei Nachkommastellen ein.");
    expectPart({"", "", "", "", "10,13", ""});
    dialog->Einzelbuchungbearbeiten1->trigger();
    dialog->sgSplitt->selectRow(1);
    // 10,13 + 10,120 = 20,25, so the total still matches and OK passes.
    expectPart({"", "", "", "", "10,120", ""});  // zeros beyond the cents change nothing
    dialog->Einzelbuchungbearbeiten1->trigger();

    // Three editors opened: row 0 twice, because of the refusal, and row 1 once.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].amount, "10,125");  // the editor came back as it was left
    EXPECT_EQ(column(ledger::TF_Splittbuchung::colAmount), (QStringList{"10,13", "10,120"}));
    dialog->bnOK->click();
    EXPECT_EQ(dialog->ModalResult(), platform::mrOk);
}

// Takes the character after the first ampersand of every button and label text, lowercased. A
// repeated key makes the list longer than its set.
TEST_F(SplitDialogTest, EveryMnemonicBelongsToOneControl) {
    QStringList keys;
    for (const QWidget* control : dialog->findChildren<QWidget*>()) {
        QString text;
        if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            text = button->text();
        else if (const auto* label = qobject_cast<const QLabel*>(control))
            text = label->text();
        const qsizetype amp = text.indexOf(u'&');
        if (amp >= 0 && amp + 1 < text.size())
            keys << text.mid(amp + 1, 1).toLower();
    }
    EXPECT_EQ(keys.size(), QSet<QString>(keys.begin(), keys.end()).size()) << keys.join(' ').toStdString();
    EXPECT_TRUE(keys.contains("h"));  // "Buchnung &hinzufügen" keeps its key
    // The copy is needed because remove changes the string it is called on.
    EXPECT_EQ(QString(dialog->bnHelp->text()).remove(u'&'), "Hilfe");
}

TEST_F(SplitDialogTest, TabLeavesTheDateFieldForTheReceiptNumber) {
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    dialog->dtp->setFocus();
    // The event carries the tab text as well as the key code, as a real key press does.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    QApplication::sendEvent(dialog->dtp, &tab);
    EXPECT_EQ(dialog->focusWidget(), dialog->edBeleg);
}

// Each OK click is refused for the first missing item, which is then supplied before the next
// click. The checks run in order: description, payee, several parts, a non-zero sum, then parts
// that are numbers.
TEST_F(SplitDialogTest, OkNamesWhatIsMissingAndNeverFailsSilently) {
    dialog->edSumme->setText("10");
    interaction().expectMessage(MessageKind::Warning, "Bitte geben Sie eine zusammenfassende Beschreibung an.");
    dialog->bnOK->click();
    dialog->edInhalt->setText("Ausgleich");
    interaction().expectMessage(MessageKind::Warning, "Bitte geben Sie einen Empfänger an.");
    dialog->bnOK->click();
    dialog->cbSplittEmpfaenger->setEditText("Bank");
    interaction().expectMessage(MessageKind::Warning, "Bitte geben Sie mehrere Einzelbuchungen an.");
    dialog->bnOK->click();

    // The parts 10 and −10 add to 0.
    dialog->SetParts({{"Anna", "a", "K:", "10"}, {"Ben", "b", "K:", "-10"}});
    interaction().expectMessage(MessageKind::Warning, "Die Summe der Einzelbuchungen darf nicht 0 sein.");
    dialog->bnOK->click();

    // A stored part that is no number shows the error box instead of doing nothing.
    dialog->SetParts({{"Anna", "a", "K:", "5"}, {"Ben", "b", "K:", "fünf"}});
    interaction().expectMessage(MessageKind::Error, "'fünf' ist kein gültiger Gleitkommawert.");
    dialog->bnOK->click();
    EXPECT_EQ(dialog->ModalResult(), platform::mrNone);

    // Without a total the sum of the parts becomes the total.
    dialog->SetParts({{"Anna", "a", "K:", "12"}, {"Ben", "b", "K:", "0,5"}});
    // With the total cleared, OK fills it with 12 + 0,5 and accepts.
    dialog->edSumme->clear();
    dialog->bnOK->click();
    EXPECT_EQ(dialog->edSumme->text(), "12,5");
    EXPECT_EQ(dialog->ModalResult(), platform::mrOk);
}

TEST_F(SplitDialogTest, OkTakesTheTypedDateOrNamesTheDateField) {
    struct Case {
        QString keys;
        QDate taken;  // none: the typed text is no date
    };
    // A two-digit year is completed, so "1.3.24" is taken as 1 March 2024 and shown as
    // "01.03.2024". 31 February is no date.
    for (const Case& c : {Case{"1.3.24", QDate(2024, 3, 1)}, Case{"31.02.2024", QDate()}}) {
        SCOPED_TRACE(c.keys.toStdString());
        ledger::TF_Splittbuchung split(&window());
        split.edInhalt->setText("Einkauf");
        split.cbSplittEmpfaenger->setEditText("Markt");
        split.SetParts({{"Anna", "a", "K:", "3"}, {"Ben", "b", "K:", "4"}});
        split.show();
        QApplication::setActiveWindow(&split);
        split.dtp->setFocus(Qt::TabFocusReason);
        testing_keys::typeText(split.dtp, c.keys);
        if (!c.taken.isValid())
            interaction().expectMessage(MessageKind::Warning, "Bitte geben Sie im Feld „Datum“ ein gültiges Datum ein.");
        split.bnOK->setFocus(Qt::MouseFocusReason);  // as the click on it does first
        split.bnOK->click();
        EXPECT_EQ(split.ModalResult(), c.taken.isValid() ? platform::mrOk : platform::mrNone);
        // A refused date leaves the booking with an invalid QDate.
        EXPECT_EQ(split.Booking().date, c.taken);
        EXPECT_EQ(split.dtp->text(), c.taken.isValid() ? "01.03.2024" : c.keys);
        // A wrong date is mended where it is, so the field gets the focus.
        EXPECT_EQ(split.focusWidget(), c.taken.isValid() ? static_cast<QWidget*>(split.bnOK) : split.dtp);
    }
}

// The date is the split dialog's; a wrong one there is mended there, not in a part.
TEST_F(SplitDialogTest, PartIsEditedWhileTheSplitDateIsWrong) {
    // The date field is left holding an invalid date, yet editing a part raises no date message
    // and leaves the typed text untouched.
    dialog->SetParts({{"Anna", "a", "K:", "3"}, {"Ben", "b", "K:", "4"}});
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    dialog->dtp->setFocus(Qt::TabFocusReason);
    testing_keys::typeText(dialog->dtp, "31.02.2024");
    dialog->sgSplitt->selectRow(1);
    expectPart({"", "", "", "", "5,00", ""});
    dialog->Einzelbuchungbearbeiten1->trigger();
    EXPECT_EQ(column(ledger::TF_Splittbuchung::colAmount), (QStringList{"3", "5,00"}));
    EXPECT_EQ(dialog->dtp->text(), "31.02.2024");
}

// The dialog shows its date in red; marking a wrong date and mending it keeps that,
// with and without a style.
TEST_F(SplitDialogTest, DateTextStaysRedWhenAWrongDateIsMended) {
    // The style sheet is cleared at the start of each pass so one style cannot carry over into the
    // next.
    for (const QString style : {"", "SlateClassico.style", "SlateDark.style"}) {
        SCOPED_TRACE(style.toStdString());
        qApp->setStyleSheet({});
        ledger::ApplyStyle(style);
        ledger::TF_Splittbuchung split(&window());
        split.show();
        QApplication::setActiveWindow(&split);
        // Polishing first applies any pending style before the palette is read.
        const auto textColour = [&] {
            split.dtp->ensurePolished();
            return split.dtp->palette().color(QPalette::Text);
        };
        EXPECT_EQ(textColour(), QColor(Qt::red));
        split.dtp->setFocus(Qt::TabFocusReason);
        testing_keys::typeText(split.dtp, "31.02.2024");
        // Leaving the field is what marks the wrong date.
        split.edBeleg->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(split.dtp->isMarkedWrong());
        EXPECT_EQ(textColour(), QColor(Qt::red));
        split.dtp->setFocus(Qt::BacktabFocusReason);
        testing_keys::typeText(split.dtp, "28.02.2024");
        EXPECT_FALSE(split.dtp->isMarkedWrong());
        EXPECT_EQ(textColour(), QColor(Qt::red));
    }
}

// After row 1 is deleted, a and c remain. Deleting row 0 leaves only c, and a further delete of
// that last part is ignored.
TEST_F(SplitDialogTest, DeletingKeepsTheOtherRowsAndNeverTheLastOne) {
    dialog->SetParts({{"", "a", "K:", "1"}, {"Ben", "b", "L:", "2"}, {"", "c", "M:", "3"}});
    dialog->sgSplitt->selectRow(1);
    dialog->Einzelbuchunglschen1->trigger();
    EXPECT_EQ(dialog->Parts(), (QList<ledger::SplitPart>{{"", "a", "K:", "1"}, {"", "c", "M:", "3"}}));
    dialog->sgSplitt->selectRow(0);
    dialog->Einzelbuchunglschen1->trigger();
    dialog->sgSplitt->selectRow(0);
    dialog->Einzelbuchunglschen1->trigger();
    EXPECT_EQ(dialog->Parts(), (QList<ledger::SplitPart>{{"", "c", "M:", "3"}}));
}

}  // namespace

// Opening a booking with the edit command and pressing Ok without a change keeps every
// stored field, whatever names the lists of this computer hold and in whatever letter
// case; the same for every part of a split booking opened in its editor. Before Ok the
// focus passes through every control, as a user's clicks and Tabs do.

#include <QApplication>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

#include "ledger/fBeleg.h"
#include "ledger/fSplittbuchung.h"
#include "ledger/fVorlage.h"
#include "ledger_rows.h"
#include "platform/text_file.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/keys.h"
#include "tests/support/main_window_fixture.h"

namespace {

using namespace testing_ledger;

const QChar LineBreak(0x0002);
const QChar Val(0x0005);
const QChar Part(0x0006);
const QChar Nbsp(0x00A0);

QString part(const QString& person, const QString& text, const QString& category, const QString& amount) {
    return person + Val + text + Val + category + Val + amount + Val;
}

// The persons list of this computer holds Anna and Ben only.
const QString SplitParts = part("Bernd", QString("Brot") + LineBreak + "und Butter", "Lebensmittel:Bäcker", "12,5") +
                           Part + part("anna", "Hefte", "Schule:", "10") + Part + part("", "Stifte", "Schule:", "17,5");

const std::vector<Booking> Ledger = {
    {{"Beleg", "1"}, {"Datum", "01.06.2024"}, {"Buchungstext", "Werkzeug"}, {"Person", "Bernd"}, {"Aus", "12,50"},
     {"ID", "1"}},
    {{"Beleg", "2"}, {"Datum", "02.06.2024"}, {"Buchungstext", "Taschengeld"}, {"Person", "anna"}, {"Aus", "5,00"},
     {"ID", "2"}},
    {{"Beleg", "3"}, {"Datum", "03.06.2024"}, {"Buchungstext", "Bausatz"}, {"Kategorie", "Hobby:Modellbau"},
     {"Empfänger", "Kiosk am Eck"}, {"Aus", "30,00"}, {"ID", "3"}},
    {{"Beleg", "4"}, {"Datum", "04.06.2024"}, {"Buchungstext", "Gutschrift"}, {"Aus", "-5,00"}, {"ID", "4"}},
    {{"Datum", "05.06.2024"}, {"Buchungstext", "ohne Beleg"}, {"Ein", "100,00"}, {"ID", "5"}},
    {{"Beleg", "6"}, {"Datum", "06.06.2024"}, {"Buchungstext", QString("Miete  Juni") + Nbsp + "(Rest) "},
     {"Kategorie", "Wohnen:"}, {"Aus", "800,00"}, {"ID", "6"}},
    {{"Beleg", "7"}, {"Datum", "07.06.2024"}, {"Buchungstext", "Reifen"}, {"Kategorie", "Auto:Reifen:Winter"},
     {"Aus", "400,00"}, {"ID", "7"}},
    {{"Beleg", "8"}, {"Datum", "08.06.2024"}, {"Buchungstext", "Wocheneinkauf"}, {"Empfänger", "Markt am Ring"},
     {"Person", "Splitt"}, {"Kategorie", "Splittbuchung"}, {"Aus", "40,00"}, {"Splittbuchung", SplitParts},
     {"Datalink", "12"}, {"ID", "8"}},
    {{"Beleg", "9"}, {"Datum", "09.06.2024"}, {"Buchungstext", "Miete Mai"}, {"Kategorie", "Wohnen:MIETE"},
     {"Aus", "800,00"}, {"ID", "9"}},
    {{"Beleg", "10"}, {"Datum", "10.06.2024"}, {"Buchungstext", "Miete Juni"}, {"Kategorie", "Wohnen:Miete"},
     {"Aus", "800,00"}, {"ID", "10"}},
};

// The category and payee lists of this computer hold the names of the bookings in
// another letter case.
const QStringList Categories = {"hobby:MODELLBAU", "AUTO:reifen:winter", "lebensmittel:BÄCKER", "SCHULE",
                                "wohnen:miete"};
const QStringList Payees = {"KIOSK AM ECK", "markt am ring"};

using Fields = QMap<QString, QString>;  // field number -> value

Fields fieldsOf(const QString& row) {
    Fields fields;
    for (const QString& field : row.split(store::FieldSeparator, Qt::SkipEmptyParts))
        fields.insert(field.section(store::ValueSeparator, 0, 0), field.section(store::ValueSeparator, 1));
    return fields;
}

// "nr=value" per field, characters outside printable ASCII as \uXXXX, for a failure that reads.
std::string readable(const Fields& fields) {
    QString text;
    for (auto field = fields.cbegin(); field != fields.cend(); ++field) {
        text += field.key() + '=';
        for (const QChar c : field.value())
            text += c.unicode() >= 0x20 && c.unicode() < 0x7F ? QString(c)
                                                              : QString("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
        text += " | ";
    }
    return text.toStdString();
}

class EditWithoutChange : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        writeSetting("Personen", "Namen", QString("Anna") + QChar(3) + "Ben" + QChar(3));
        const QString dataDir = store::IncludeTrailingSlash(store::DataDir);
        ASSERT_TRUE(platform::writeTextLines(dataDir + "StdKat.dat", Categories));
        ASSERT_TRUE(platform::writeTextLines(dataDir + "Empfaenger.dat", Payees));
        ASSERT_TRUE(saveLedger(defaultLedgerPath(), Ledger));
        createMainWindow();
    }

    // Every booking of the ledger file by its ID, "Bestand" left out: the balance pass owns it.
    static QMap<QString, Fields> storedBookings() {
        const QStringList lines = platform::readTextLines(defaultLedgerPath()).value_or(QStringList());
        QMap<QString, Fields> bookings;
        for (const QString& row : lines.mid(lines.indexOf("@csv-datalist") + 1)) {
            Fields fields = fieldsOf(row);
            fields.remove("8");
            bookings.insert(fields.value("9"), fields);
        }
        return bookings;
    }

    void selectId(const QString& id) {
        const store::TcsvList& list = *store::BookingList;
        for (int row = 0; row < window().sgBill->model()->rowCount(); ++row) {
            window().sgBill->selectRow(row);
            if (list.gfc("ID", window().SelectedRecord()) == id)
                return;
        }
        ADD_FAILURE() << "no booking " << id.toStdString();
    }

    // Gives the focus to every control the user can reach, in tab order, then clicks into
    // `last` and presses Return there, which is Ok: Qt's boxes act on leaving and on Return.
    static int passThroughAndReturn(QDialog& dialog, QWidget* last) {
        QApplication::setActiveWindow(&dialog);
        for (QWidget* control = dialog.nextInFocusChain(); control != &dialog; control = control->nextInFocusChain()) {
            if (control->window() == &dialog && control->isVisible() && control->isEnabled() &&
                (control->focusPolicy() & Qt::TabFocus))
                control->setFocus(Qt::TabFocusReason);
        }
        last->setFocus(Qt::MouseFocusReason);
        testing_keys::pressKey(last, Qt::Key_Return, "\r");
        const int result = ScriptedInteraction::resultOf(dialog);
        EXPECT_EQ(result, platform::mrOk) << "Return in " << last->objectName().toStdString() << " was no Ok";
        return result;
    }

    // The payee box is disabled in a part's editor.
    void expectOkWithoutChange() {
        interaction().expectModal(
            [](QDialog& shown) {
                auto& dialog = dynamic_cast<ledger::TF_Beleg&>(shown);
                QWidget* last = dialog.cbEmpfaenger->isEnabled() ? dialog.cbEmpfaenger : dialog.cbKat;
                return passThroughAndReturn(dialog, last);
            },
            "TF_Beleg");
    }

    // Opens every part in its editor, presses Ok there, then Ok in the split dialog.
    void expectSplitOkWithoutChange() {
        interaction().expectModal(
            [this](QDialog& shown) {
                auto& dialog = dynamic_cast<ledger::TF_Splittbuchung&>(shown);
                for (int row = 0; row < dialog.sgSplitt->rowCount(); ++row) {
                    dialog.sgSplitt->setCurrentCell(row, 0);
                    expectOkWithoutChange();
                    dialog.Einzelbuchungbearbeiten1Click();
                }
                return passThroughAndReturn(dialog, dialog.cbSplittEmpfaenger);
            },
            "TF_Splittbuchung");
    }
};

TEST_F(EditWithoutChange, KeepsEveryStoredField) {
    QMap<QString, Fields> expected = storedBookings();
    // What the dialogs themselves write in another form: a person the list holds in other
    // letter case takes the list's, a main category without sub-category loses its ":",
    // a split booking's "Ein" is emptied (it had none).
    expected["2"]["10"] = "Anna";
    expected["6"]["4"] = "Wohnen";
    expected["8"]["11"] = QString(SplitParts).replace("anna", "Anna");

    for (const QString& id : expected.keys()) {
        SCOPED_TRACE(id.toStdString());
        selectId(id);
        if (id == "8")
            expectSplitOkWithoutChange();
        else
            expectOkWithoutChange();
        window().sbEditClick();
        EXPECT_EQ(readable(storedBookings().value(id)), readable(expected.value(id)));
    }
    EXPECT_EQ(storedBookings().keys(), expected.keys());
    // The lists of this computer are not filled from the bookings by an edit.
    EXPECT_EQ(store::PersonNames, QString("Anna") + QChar(3) + "Ben" + QChar(3));
    EXPECT_EQ(store::PayeeList, Payees);
}

// A new booking taken over from an earlier one stores the names as that one holds them.
TEST_F(EditWithoutChange, TemplateKeepsTheSpellingOfItsBooking) {
    interaction().expectModal(
        [this](QDialog& shown) {
            auto& dialog = dynamic_cast<ledger::TF_Beleg&>(shown);
            interaction().expectModal(
                [](QDialog& templates) {
                    auto& chooser = dynamic_cast<ledger::TF_Vorlage&>(templates);
                    chooser.edFind->setText("bausatz");
                    chooser.bnStart->click();
                    chooser.bnToolOK->click();
                    return ScriptedInteraction::resultOf(chooser);
                },
                "TF_Vorlage");
            dialog.bnVorlage->click();
            return passThroughAndReturn(dialog, dialog.cbEmpfaenger);
        },
        "TF_Beleg");
    window().sbOutClick();

    const Fields stored = storedBookings().value("11");
    EXPECT_EQ(stored.value("3"), "Bausatz");
    EXPECT_EQ(stored.value("4"), "Hobby:Modellbau");
    EXPECT_EQ(stored.value("5"), "Kiosk am Eck");
    EXPECT_EQ(stored.value("7"), "30,00");
}

}  // namespace

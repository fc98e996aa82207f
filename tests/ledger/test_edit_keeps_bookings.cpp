// Opening a booking with the edit command and pressing Ok without a change keeps every
// stored field, whatever names the lists of this computer hold; the same for every part
// of a split booking opened in its editor.

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

#include "ledger/fBeleg.h"
#include "ledger/fSplittbuchung.h"
#include "ledger_rows.h"
#include "platform/text_file.h"
#include "store/data.h"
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
};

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

    void expectOkWithoutChange() {
        interaction().expectModal(
            [](QDialog& shown) {
                auto& dialog = dynamic_cast<ledger::TF_Beleg&>(shown);
                dialog.bnOK->click();
                return ScriptedInteraction::resultOf(dialog);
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
                dialog.bnOK->click();
                return ScriptedInteraction::resultOf(dialog);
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
}

}  // namespace

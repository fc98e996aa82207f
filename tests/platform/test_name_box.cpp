// The box for the user's names keeps the spelling the program put into it until the
// user types into it; what the user types is still completed from the list and then
// takes the list's spelling, as in Qt's own box, also where only the Unicode form differs.

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "platform/name_box.h"
#include "tests/support/keys.h"

namespace {

// "Café" with a combining accent, as the list holds it, and with one letter é.
const QString CafeInList = QString("Cafe") + QChar(0x0301);
const QString CafeTyped = QString("Caf") + QChar(0x00E9);

struct Visit {
    const char* name;
    QString shown;  // set by the program before the visit
    QString typed;  // typed during the visit, after selecting all
    bool byReturn;  // leaves by Return, else by the focus moving on
    QString left;   // the text after the visit
};

void PrintTo(const Visit& visit, std::ostream* out) { *out << visit.name; }

class NameBoxVisit : public testing::TestWithParam<Visit> {
protected:
    void SetUp() override {
        box->addItems({"Wohnen:MIETE", "Lebensmittel", CafeInList});
        box->setCurrentIndex(-1);
        other->move(0, 40);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    // One visit as a user makes it: click in, maybe type, then Tab on or Return.
    void visit(const QString& typed, bool byReturn) {
        box->setFocus(Qt::MouseFocusReason);
        if (!typed.isEmpty()) {
            box->lineEdit()->selectAll();
            testing_keys::typeText(box, typed);
        }
        if (byReturn)
            testing_keys::pressKey(box, Qt::Key_Return, "\r");
        else
            other->setFocus(Qt::TabFocusReason);
    }

    QWidget window;
    platform::NameBox* box = new platform::NameBox(&window);
    QLineEdit* other = new QLineEdit(&window);
};

TEST_P(NameBoxVisit, KeepsTheSpellingUnlessTheUserTypes) {
    const Visit& v = GetParam();
    box->setEditText(v.shown);
    visit(v.typed, v.byReturn);
    EXPECT_EQ(box->currentText(), v.left);
}

INSTANTIATE_TEST_SUITE_P(
    Visits, NameBoxVisit,
    testing::Values(Visit{"untouchedLeft", "Wohnen:Miete", "", false, "Wohnen:Miete"},
                    Visit{"untouchedReturn", "Wohnen:Miete", "", true, "Wohnen:Miete"},
                    Visit{"untouchedLowerCase", "lebensmittel", "", false, "lebensmittel"},
                    Visit{"typedAndCompletedLeft", "", "wohnen:m", false, "Wohnen:MIETE"},
                    Visit{"typedAndCompletedReturn", "", "leb", true, "Lebensmittel"},
                    Visit{"typedNoListNameLeft", "", "Wohnen:Strom", false, "Wohnen:Strom"},
                    Visit{"untouchedOtherForm", CafeTyped, "", false, CafeTyped},
                    Visit{"typedOtherFormLeft", "", CafeTyped, false, CafeInList},
                    Visit{"typedOtherFormAndCaseReturn", "", "CAF" + QString(QChar(0x00C9)), true, CafeInList}),
    [](const testing::TestParamInfo<Visit>& info) { return std::string(info.param.name); });

// A visit in which the user typed does not carry over to the next text the program sets.
TEST_F(NameBoxVisit, EachVisitStartsUntouched) {
    visit("leb", false);
    EXPECT_EQ(box->currentText(), "Lebensmittel");
    box->setEditText("Wohnen:Miete");
    visit({}, false);
    EXPECT_EQ(box->currentText(), "Wohnen:Miete");
}

}  // namespace

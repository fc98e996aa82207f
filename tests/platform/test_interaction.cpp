/*
 * Tests the Qt-backed interaction layer, Form's modal results, the guard that turns exceptions
 * into error boxes, the scripted interaction other tests rely on, and waitMilliseconds. Real boxes
 * are answered through answerNextBox, which queues a zero-delay timer that fires once the box's
 * own modal event loop runs. The timer then reads the active modal widget and clicks a button or
 * sends a key. Scripted tests open a ScriptedInteractionScope whose expected steps are consumed in
 * order. Unscripted calls and unused steps raise non-fatal gtest failures, which
 * EXPECT_NONFATAL_FAILURE catches.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/qt_interaction.h"
#include "tests/support/scripted_interaction.h"

using namespace platform;

namespace {

// Answers the next modal message box by its button text, or by a key as the user would
// press it ("<Return>", "<Escape>"), recording what it showed.
struct BoxAnswer {
    // Filled by the timer callback from the box as it was shown: window caption, the texts of all
    // buttons, and the icon.
    QString title;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Must be called before the call that opens the box. An empty answer rejects the box, an answer
// starting with '<' sends that key, and any other answer clicks the button with that exact text.
// If no button matches, the box stays open. seen is captured by reference, so it must outlive the
// box.
void answerNextBox(const QString& answer, BoxAnswer& seen) {
    QTimer::singleShot(0, [answer, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            seen.buttons.append(b->text());
        if (answer.isEmpty()) {
            box->reject();  // the window's close button
            return;
        }
        if (answer.startsWith(u'<')) {
            // Any '<' text other than "<Return>" is sent as Escape.
            QKeyEvent press(QEvent::KeyPress, answer == "<Return>" ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
            // The key goes to the focused widget, as a real key press would, so the box handles
            // Return through its default button.
            QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &press);
            return;
        }
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == answer)
                b->click();
        }
    });
}

// With Nein as the default, Return gives false. Escape and closing the window give false for
// either default.
TEST(QtInteraction, QuestionHasGermanButtonsAndOnlyJaMeansYes) {
    QtInteraction real;
    struct Case {
        DefaultButton defaultButton;
        QString answer;
        bool expected;
    };
    const Case cases[] = {
        {DefaultButton::Yes, "Ja", true},        {DefaultButton::Yes, "Nein", false},
        {DefaultButton::Yes, "", false},         {DefaultButton::Yes, "<Return>", true},
        {DefaultButton::Yes, "<Escape>", false}, {DefaultButton::No, "Ja", true},
        {DefaultButton::No, "<Return>", false},  {DefaultButton::No, "<Escape>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(QStringLiteral("default %1, answer %2")
                                    .arg(c.defaultButton == DefaultButton::Yes ? "Ja" : "Nein", c.answer)));
        BoxAnswer seen;
        answerNextBox(c.answer, seen);
        EXPECT_EQ(real.askYesNo(nullptr, "Buchung löschen?", QuestionIcon::Question, c.defaultButton), c.expected);
        EXPECT_EQ(seen.buttons, QStringList({"Ja", "Nein"}));
        EXPECT_EQ(seen.icon, QMessageBox::Question);
    }
}

TEST(QtInteraction, WarningQuestionShowsTheWarningIcon) {
    QtInteraction real;
    BoxAnswer seen;
    answerNextBox("Nein", seen);
    EXPECT_FALSE(real.askYesNo(nullptr, "Person löschen?", QuestionIcon::Warning, DefaultButton::Yes));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
}

// Return picks Ja, while Escape and the close button both give Cancel.
TEST(QtInteraction, ThreeWayQuestionSavesOnReturnAndCancelsOnEscape) {
    QtInteraction real;
    const std::pair<QString, Answer> cases[] = {{"Ja", Answer::Yes},       {"Nein", Answer::No},
                                                {"Abbrechen", Answer::Cancel}, {"<Return>", Answer::Yes},
                                                {"<Escape>", Answer::Cancel},  {"", Answer::Cancel}};
    for (const auto& [answer, expected] : cases) {
        SCOPED_TRACE(qPrintable(answer));
        BoxAnswer seen;
        answerNextBox(answer, seen);
        EXPECT_EQ(real.askYesNoCancel(nullptr, "Nicht gespeichert.", QuestionIcon::Warning), expected);
        // Sorted before comparing, because QMessageBox arranges its buttons by platform layout.
        seen.buttons.sort();
        EXPECT_EQ(seen.buttons, QStringList({"Abbrechen", "Ja", "Nein"}));
        EXPECT_EQ(seen.icon, QMessageBox::Warning);
    }
}

// The page range given to printDialog becomes the dialog's minimum and maximum page. Rejecting the
// dialog makes printDialog return false.
TEST(QtInteraction, PrintDialogOffersOnlyTheGivenPages) {
    QtInteraction real;
    QPrinter printer;
    std::pair<int, int> offered;
    QTimer::singleShot(0, [&offered] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        offered = {dialog->minPage(), dialog->maxPage()};
        dialog->reject();
    });
    EXPECT_FALSE(real.printDialog(nullptr, printer, 1, 3));
    EXPECT_EQ(offered, std::make_pair(1, 3));
}

// Each MessageKind has its own German caption, and every box offers only OK.
TEST(QtInteraction, MessageBoxesHaveGermanCaptionsAndOk) {
    QtInteraction real;
    const std::pair<MessageKind, QString> cases[] = {
        {MessageKind::Information, "Information"}, {MessageKind::Warning, "Warnung"}, {MessageKind::Error, "Fehler"}};
    for (const auto& [kind, caption] : cases) {
        BoxAnswer seen;
        answerNextBox("OK", seen);
        real.message(kind, nullptr, "Text");
        EXPECT_EQ(seen.title, caption);
        EXPECT_EQ(seen.buttons, QStringList{"OK"});
    }
}

// The object name is what scripted expectations match dialogs by; clicking bnOK sets the modal
// result to mrOk.
class SampleForm : public Form {
public:
    SampleForm() {
        setObjectName("TF_Sample");
        bnOK = new QPushButton("&Ok", this);
        bnOK->setObjectName("bnOK");
        connect(bnOK, &QPushButton::clicked, this, [this] { setModalResult(mrOk); });
    }
    using Form::placeBottomButtons;
    QPushButton* bnOK;
};

// The three expectations are used by the three ShowModal calls in order. The first clicks bnOK and
// gives mrOk, the second rejects and gives mrCancel, and the third reports mrNone. modalDialogs
// records the object name of each dialog shown.
TEST(Form, ShowModalReturnsTheResultItsButtonsSet) {
    ScriptedInteractionScope scripted;
    scripted->expectModalClick("bnOK", "TF_Sample")
        .expectModal([](QDialog& d) { d.reject(); return ScriptedInteraction::resultOf(d); })
        .expectModal([](QDialog& d) {
            static_cast<Form&>(d).setModalResult(mrNone);  // keeps the dialog open
            EXPECT_TRUE(d.isVisible());
            return ScriptedInteraction::resultOf(d);
        });
    SampleForm form;
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(form.ShowModal(), mrNone);
    EXPECT_EQ(scripted->modalDialogs(), QStringList({"TF_Sample", "TF_Sample", "TF_Sample"}));
}

// With no script, ShowModal runs the real loop. The timer is parented to the form and fires after
// the loop starts, and setting a result ends that loop.
TEST(Form, RealShowModalEndsWithTheResultSet) {
    SampleForm form;
    QTimer::singleShot(0, &form, [&form] { form.setModalResult(mrYes); });
    EXPECT_EQ(form.ShowModal(), mrYes);
    QTimer::singleShot(0, &form, [&form] { form.bnOK->click(); });
    EXPECT_EQ(ui().showModal(form), mrOk);
}

// The form places buttons right to left in list order. bnOK's right() is 146 + 80 - 1 = 225, the
// reference's right edge in the form. bnESC spans 36 to 135, ending 10 pixels before bnOK starts.
// Both heights become 22.
TEST(Form, BottomButtonsLineUpRightOfTheReference) {
    SampleForm form;
    auto* panel = new QWidget(&form);
    panel->setGeometry(20, 10, 300, 100);
    auto* reference = new QWidget(panel);
    reference->setGeometry(5, 5, 200, 50);  // right edge at 20 + 5 + 200 = 225 in the form
    auto* bnESC = new QPushButton(&form);
    form.bnOK->setGeometry(0, 150, 80, 30);
    bnESC->setGeometry(0, 150, 100, 30);
    form.placeBottomButtons(reference, {form.bnOK, bnESC});
    EXPECT_EQ(form.bnOK->geometry(), QRect(226 - 80, 155, 80, 22));
    EXPECT_EQ(bnESC->geometry(), QRect(226 - 80 - 10 - 100, 155, 100, 22));
}

// guarded stops the action at the throw, shows the exception's text as an error box, and returns
// false. It returns true when the action runs through.
TEST(Guard, ConversionErrorBecomesTheErrorBox) {
    ScriptedInteractionScope scripted;
    scripted->expectMessage(MessageKind::Error, "'x' ist kein gültiger Integerwert.");
    bool after = false;
    EXPECT_FALSE(guarded(nullptr, [&] { throwNotAnInteger("x"); after = true; }));
    EXPECT_FALSE(after);
    EXPECT_TRUE(guarded(nullptr, [] {}));
}

// Memory that runs out inside a command ends the command with a box, not the program.
TEST(Guard, MemoryRunningOutBecomesTheErrorBox) {
    ScriptedInteractionScope scripted;
    scripted->expectMessage(MessageKind::Error, OutOfMemoryMessage);
    bool after = false;
    EXPECT_FALSE(guarded(nullptr, [&] { throw std::bad_alloc(); after = true; }));
    EXPECT_FALSE(after);
}

// Each helper opens its own scope inside a function, so EXPECT_NONFATAL_FAILURE can check the
// failure it raises. The failure's message must contain the given text.
void askUnscripted() {
    ScriptedInteractionScope scripted;
    askYesNo(nullptr, "Wirklich löschen?");
}

void leaveAStepUnused() {
    ScriptedInteractionScope scripted;
    // This step is never consumed, which is reported as "never asked" when the scope ends.
    scripted->expectOpenFile("/tmp/a.kvd");
}

void showWrongMessage() {
    ScriptedInteractionScope scripted;
    scripted->expectMessage(MessageKind::Error, "gespeichert");
    // Shows a warning where an error was expected, and the failure quotes the text actually shown.
    showWarning(nullptr, "Datei fehlt");
}

TEST(ScriptedInteraction, FailsTheTestOnAnythingNotScripted) {
    EXPECT_NONFATAL_FAILURE(askUnscripted(), "Wirklich löschen?");
    EXPECT_NONFATAL_FAILURE(leaveAStepUnused(), "never asked");
    EXPECT_NONFATAL_FAILURE(showWrongMessage(), "Datei fehlt");
}

// The question is answered with true. The empty folder result stands for a cancelled dialog.
// openOnDesktop has no expectation but is recorded, along with the texts and the file and folder
// requests.
TEST(ScriptedInteraction, AnswersInOrderAndRecords) {
    ScriptedInteractionScope scripted;
    scripted->expectQuestion(true, "löschen")
        .expectSaveFile("/tmp/x.csv")
        .expectMessage(MessageKind::Information)
        .expectFolder(QString());
    EXPECT_TRUE(askYesNo(nullptr, "Buchung löschen?"));
    FileDialogRequest request;
    request.filter = "CSV (*.csv)";
    EXPECT_EQ(ui().getSaveFileName(request), QStringLiteral("/tmp/x.csv"));
    showInformation(nullptr, "Fertig");
    EXPECT_EQ(ui().browseForFolder(nullptr, "Ordner", "/start"), QString());  // cancelled
    ui().openOnDesktop("http://a b;c");
    EXPECT_EQ(scripted->messageTexts(), QStringList({"Buchung löschen?", "Fertig"}));
    EXPECT_EQ(scripted->fileRequests().at(0).filter, QStringLiteral("CSV (*.csv)"));
    EXPECT_EQ(scripted->folderRequests().at(0).startDir, QStringLiteral("/start"));
    EXPECT_EQ(scripted->desktopOpens(), QStringList{"http://a b;c"});
}

// Without event processing the zero-delay timer stays pending; the second wait with event
// processing runs it.
TEST(Clock, WaitRunsTimersOnlyWhenAskedTo) {
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    waitMilliseconds(20, false);
    EXPECT_FALSE(fired);
    waitMilliseconds(20, true);
    EXPECT_TRUE(fired);
}

}  // namespace

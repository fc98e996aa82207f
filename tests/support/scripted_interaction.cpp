/*
 * Test double of platform::Interaction. Tests append Steps to a deque through the expect… methods.
 * Each interaction call first records what was asked, then take() pops the front step only when
 * its kind matches. On a mismatch or an empty script it reports a failure and gives a neutral
 * answer: mrCancel, false, Cancel or an empty path. Texts are checked by containment, and a
 * mismatch is reported while the scripted answer is still returned. Allowed messages bypass the
 * script. ScriptedInteractionScope installs the double through platform::setInteraction and, when
 * destroyed, restores the previous interaction and checks for leftover steps.
 */
#include "tests/support/scripted_interaction.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/form.h"

using platform::MessageKind;

namespace {

// Stored as a plain int in Step::kind.
enum StepKind { Modal, Message, Question, ThreeWayQuestion, OpenFile, SaveFile, Folder, Print };

QString kindName(int kind) {
    switch (kind) {
    case Modal: return QStringLiteral("modal dialog");
    case Message: return QStringLiteral("message box");
    case Question: return QStringLiteral("Ja/Nein question");
    case ThreeWayQuestion: return QStringLiteral("Ja/Nein/Abbrechen question");
    case OpenFile: return QStringLiteral("open-file dialog");
    case SaveFile: return QStringLiteral("save-file dialog");
    case Folder: return QStringLiteral("folder browser");
    case Print: return QStringLiteral("print dialog");
    }
    return {};
}

QString messageKindName(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information: return QStringLiteral("information");
    case MessageKind::Warning: return QStringLiteral("warning");
    case MessageKind::Error: return QStringLiteral("error");
    }
    return {};
}

QString questionIconName(platform::QuestionIcon icon) {
    return icon == platform::QuestionIcon::Warning ? QStringLiteral("warning") : QStringLiteral("plain");
}

// Strips the namespace, so "ledger::TFrm_Main" becomes "TFrm_Main".
QString shortClassName(const QObject& object) {
    const QString name = QString::fromLatin1(object.metaObject()->className());
    return name.mid(name.lastIndexOf(u':') + 1);
}

QString dialogName(const QDialog& dialog) {
    return dialog.objectName().isEmpty() ? shortClassName(dialog) : dialog.objectName();
}

// An empty name matches any dialog; otherwise the objectName, the short class name or the full
// class name must match.
bool dialogMatches(const QDialog& dialog, const QString& wanted) {
    return wanted.isEmpty() || dialog.objectName() == wanted || shortClassName(dialog) == wanted
           || QString::fromLatin1(dialog.metaObject()->className()) == wanted;
}

QString answerName(platform::Answer answer) {
    switch (answer) {
    case platform::Answer::Yes: return QStringLiteral("Ja");
    case platform::Answer::No: return QStringLiteral("Nein");
    case platform::Answer::Cancel: return QStringLiteral("Abbrechen");
    }
    return {};
}

}  // namespace

// Holds the fields for every kind of step; only those of its own kind are read.
struct ScriptedInteraction::Step {
    int kind = Modal;
    QString text;  // dialog name, message part, file or folder path
    MessageKind messageKind = MessageKind::Information;
    platform::QuestionIcon questionIcon = platform::QuestionIcon::Question;
    // Serves as "Ja" for questions and as the accept flag for print dialogs.
    bool answer = false;
    platform::Answer threeWayAnswer = platform::Answer::Cancel;
    ModalAnswer modalAnswer;
    std::function<void(QPrinter&)> printerSetup;
    std::function<void()> whileShown;

    QString describe() const {
        switch (kind) {
        case Message:
            return QStringLiteral("%1 box containing \"%2\"").arg(messageKindName(messageKind), text);
        case Question:
            return QStringLiteral("%1 question containing \"%2\" answered %3")
                .arg(questionIconName(questionIcon), text, answer ? QStringLiteral("Ja") : QStringLiteral("Nein"));
        case ThreeWayQuestion:
            return QStringLiteral("Ja/Nein/Abbrechen question containing \"%1\" answered %2")
                .arg(text, answerName(threeWayAnswer));
        case Modal:
            return QStringLiteral("modal dialog \"%1\"").arg(text);
        default:
            return QStringLiteral("%1 answering \"%2\"").arg(kindName(kind), text);
        }
    }
};

// A fixed clock makes date-dependent code repeatable.
ScriptedInteraction::ScriptedInteraction() : m_now(QDate(2024, 6, 15), QTime(12, 0)) {}

ScriptedInteraction::~ScriptedInteraction() = default;

// Steps live on the heap, so the returned reference stays valid while the deque grows.
ScriptedInteraction::Step& ScriptedInteraction::addStep(int kind, const QString& text) {
    auto step = std::make_unique<Step>();
    step->kind = kind;
    step->text = text;
    m_steps.push_back(std::move(step));
    return *m_steps.back();
}

ScriptedInteraction& ScriptedInteraction::expectModal(ModalAnswer answer, const QString& dialogName) {
    addStep(Modal, dialogName).modalAnswer = std::move(answer);
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectModalClick(const QString& buttonName, const QString& dialogName) {
    return expectModal(
        [buttonName](QDialog& dialog) {
            // findChild searches all descendants by objectName. A missing button is reported and
            // answered with mrCancel.
            auto* button = dialog.findChild<QAbstractButton*>(buttonName);
            if (!button) {
                ADD_FAILURE() << "Dialog " << qPrintable(::dialogName(dialog)) << " has no button "
                              << qPrintable(buttonName);
                return int(platform::mrCancel);
            }
            button->click();
            // Reads whatever result the click's handler set.
            return resultOf(dialog);
        },
        dialogName);
}

ScriptedInteraction& ScriptedInteraction::expectMessage(MessageKind kind, const QString& textPart,
                                                        std::function<void()> whileShown) {
    Step& step = addStep(Message, textPart);
    step.messageKind = kind;
    step.whileShown = std::move(whileShown);
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectQuestion(bool answerYes, const QString& textPart,
                                                         platform::QuestionIcon icon) {
    Step& step = addStep(Question, textPart);
    step.answer = answerYes;
    step.questionIcon = icon;
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectYesNoCancel(platform::Answer answer, const QString& textPart) {
    addStep(ThreeWayQuestion, textPart).threeWayAnswer = answer;
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectOpenFile(const QString& path) {
    addStep(OpenFile, path);
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectSaveFile(const QString& path) {
    addStep(SaveFile, path);
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectFolder(const QString& path) {
    addStep(Folder, path);
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectPrintDialog(bool accept, std::function<void(QPrinter&)> setup) {
    Step& step = addStep(Print, {});
    step.answer = accept;
    step.printerSetup = std::move(setup);
    return *this;
}

QStringList ScriptedInteraction::messageTexts() const {
    QStringList texts;
    for (const auto& m : m_messages)
        texts.append(m.text);
    return texts;
}

// Each leftover step is a separate failure. Clearing the script keeps a second call from reporting
// the same steps again.
void ScriptedInteraction::verifyAllConsumed() {
    for (const auto& step : m_steps)
        ADD_FAILURE() << "Scripted but never asked: " << qPrintable(step->describe());
    m_steps.clear();
}

// A Form is checked first because its ModalResult can carry values other than OK and Cancel.
int ScriptedInteraction::resultOf(QDialog& dialog) {
    if (const auto* form = qobject_cast<platform::Form*>(&dialog))
        return form->ModalResult();
    return dialog.result() == QDialog::Accepted ? platform::mrOk : platform::mrCancel;
}

// Only the front step is considered. On a mismatch it stays in place, so later calls are still
// compared with it.
std::unique_ptr<ScriptedInteraction::Step> ScriptedInteraction::take(int kind, const QString& asked) {
    if (m_steps.empty()) {
        ADD_FAILURE() << "Unexpected " << qPrintable(asked) << " (nothing more was scripted)";
        return nullptr;
    }
    if (m_steps.front()->kind != kind) {
        ADD_FAILURE() << "Unexpected " << qPrintable(asked) << "; scripted next: "
                      << qPrintable(m_steps.front()->describe());
        return nullptr;
    }
    auto step = std::move(m_steps.front());
    m_steps.pop_front();
    return step;
}

int ScriptedInteraction::showModal(QDialog& dialog) {
    const QString name = dialogName(dialog);
    // Recorded before the script is consulted, so unscripted dialogs appear in modalDialogs too.
    m_modalDialogs.append(name);
    auto step = take(Modal, QStringLiteral("modal dialog \"%1\"").arg(name));
    if (!step)
        return platform::mrCancel;
    // A name mismatch fails the test, but the scripted answer still runs.
    if (!dialogMatches(dialog, step->text))
        ADD_FAILURE() << "Modal dialog \"" << qPrintable(name) << "\" shown where \"" << qPrintable(step->text)
                      << "\" was scripted";
    // Shown modally as exec() would show it, so show handlers run before the answer.
    const bool wasModal = dialog.testAttribute(Qt::WA_ShowModal);
    dialog.setAttribute(Qt::WA_ShowModal, true);
    // Clears any earlier result, so resultOf reflects only this answer on a reused dialog.
    dialog.setResult(0);
    dialog.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const int result = step->modalAnswer(dialog);
    // Hides the dialog only when the answer did not already close it.
    if (dialog.isVisible())
        dialog.hide();
    // Restores the attribute so that a later show by the code keeps its own modality.
    dialog.setAttribute(Qt::WA_ShowModal, wasModal);
    return result;
}

ScriptedInteraction& ScriptedInteraction::allowMessage(MessageKind kind, const QString& textPart) {
    m_allowedMessages.push_back({kind, textPart});
    return *this;
}

void ScriptedInteraction::dropPendingSteps() {
    m_steps.clear();
}

void ScriptedInteraction::message(MessageKind kind, QWidget*, const QString& text) {
    // Every box is recorded, including allowed and unexpected ones. An allowed entry with empty
    // text matches every box of its kind, since contains("") is true.
    m_messages.push_back({kind, text});
    for (const ShownMessage& allowed : m_allowedMessages)
        if (allowed.kind == kind && text.contains(allowed.text))
            return;
    auto step = take(Message, QStringLiteral("%1 box \"%2\"").arg(messageKindName(kind), text));
    if (!step)
        return;
    // An empty scripted text matches any message.
    if (step->messageKind != kind || !text.contains(step->text))
        ADD_FAILURE() << "Shown " << qPrintable(messageKindName(kind)) << " box \"" << qPrintable(text)
                      << "\"; scripted: " << qPrintable(step->describe());
    // Runs after the checks, while the caller still waits for the box to return.
    if (step->whileShown)
        step->whileShown();
}

bool ScriptedInteraction::askYesNo(QWidget*, const QString& text, platform::QuestionIcon icon,
                                   platform::DefaultButton defaultButton) {
    // Questions also go into the message record, as information boxes.
    m_messages.push_back({MessageKind::Information, text});
    m_questions.push_back({text, icon, defaultButton, false});
    auto step = take(Question, QStringLiteral("%1 question \"%2\"").arg(questionIconName(icon), text));
    if (!step)
        return false;
    if (!text.contains(step->text) || icon != step->questionIcon)
        ADD_FAILURE() << "Asked " << qPrintable(questionIconName(icon)) << " question \"" << qPrintable(text)
                      << "\"; scripted: " << qPrintable(step->describe());
    return step->answer;
}

platform::Answer ScriptedInteraction::askYesNoCancel(QWidget*, const QString& text, platform::QuestionIcon icon) {
    m_messages.push_back({MessageKind::Information, text});
    m_questions.push_back({text, icon, platform::DefaultButton::Yes, true});
    // Three-way questions are matched by text only, without an icon check.
    auto step = take(ThreeWayQuestion, QStringLiteral("Ja/Nein/Abbrechen question \"%1\"").arg(text));
    if (!step)
        return platform::Answer::Cancel;
    if (!text.contains(step->text))
        ADD_FAILURE() << "Asked Ja/Nein/Abbrechen question \"" << qPrintable(text)
                      << "\"; scripted: " << qPrintable(step->describe());
    return step->threeWayAnswer;
}

QString ScriptedInteraction::getOpenFileName(const platform::FileDialogRequest& request) {
    m_fileRequests.push_back(request);
    // The caption identifies the dialog in failures. An unscripted dialog returns the same empty
    // path as a scripted Cancel.
    auto step = take(OpenFile, QStringLiteral("open-file dialog \"%1\"").arg(request.caption));
    return step ? step->text : QString();
}

QString ScriptedInteraction::getSaveFileName(const platform::FileDialogRequest& request) {
    m_fileRequests.push_back(request);
    auto step = take(SaveFile, QStringLiteral("save-file dialog \"%1\"").arg(request.caption));
    return step ? step->text : QString();
}

QString ScriptedInteraction::browseForFolder(QWidget*, const QString& caption, const QString& startDir) {
    m_folderRequests.push_back({caption, startDir});
    auto step = take(Folder, QStringLiteral("folder browser \"%1\"").arg(caption));
    return step ? step->text : QString();
}

bool ScriptedInteraction::printDialog(QWidget*, QPrinter& printer, int lowestPage, int highestPage) {
    // Recorded before the script is consulted, so unscripted print dialogs still leave their
    // range.
    m_printPageRanges.emplace_back(lowestPage, highestPage);
    auto step = take(Print, QStringLiteral("print dialog"));
    if (!step)
        return false;
    // Runs before the answer is returned, so the printer is prepared by the time the caller
    // prints.
    if (step->printerSetup)
        step->printerSetup(printer);
    return step->answer;
}

// Only records the target; nothing is opened.
void ScriptedInteraction::openOnDesktop(const QString& target) { m_desktopOpens.append(target); }

ScriptedInteractionScope::ScriptedInteractionScope() {
    auto scripted = std::make_unique<ScriptedInteraction>();
    // Keeps a raw pointer before ownership moves into the seam.
    m_scripted = scripted.get();
    m_previous = platform::setInteraction(std::move(scripted));
}

ScriptedInteractionScope::~ScriptedInteractionScope() {
    // Restoring hands back this double, and `mine` keeps it alive until the destructor ends so
    // that verifyAllConsumed can still run on it.
    auto mine = platform::setInteraction(std::move(m_previous));
    m_scripted->verifyAllConsumed();
}

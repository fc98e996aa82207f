#pragma once
// Test double of the interaction seam: answers in the order scripted, records what
// was asked, and fails the running test on anything nobody expected.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/interaction.h"

class QDialog;
class QPrinter;

struct FolderRequest {
    QString caption;
    QString startDir;
};

struct ShownMessage {
    platform::MessageKind kind;
    QString text;
};

struct AskedQuestion {
    QString text;
    platform::QuestionIcon icon;
    platform::DefaultButton defaultButton;  // "Ja" for every Ja/Nein/Abbrechen question
    bool withCancel;                        // a Ja/Nein/Abbrechen question
};

class ScriptedInteraction : public platform::Interaction {
public:
    using ModalAnswer = std::function<int(QDialog&)>;

    ScriptedInteraction();
    ~ScriptedInteraction() override;

    // --- the script, consumed in order ---
    // The next modal dialog: shown (offscreen), `answer` fills its controls or clicks
    // its buttons and returns the modal result. `dialogName` (objectName or class
    // name, with or without namespace) is checked when given.
    ScriptedInteraction& expectModal(ModalAnswer answer, const QString& dialogName = {});
    // The next modal dialog is answered by clicking the button with this objectName;
    // the result is then the dialog's own (see resultOf).
    ScriptedInteraction& expectModalClick(const QString& buttonName, const QString& dialogName = {});
    // The next message box; `textPart` must be contained in its text when given.
    // `whileShown` runs while the box waits for the user, as another program would.
    ScriptedInteraction& expectMessage(platform::MessageKind kind, const QString& textPart = {},
                                       std::function<void()> whileShown = {});
    ScriptedInteraction& expectQuestion(bool answerYes, const QString& textPart = {},
                                        platform::QuestionIcon icon = platform::QuestionIcon::Question);
    // The next Ja/Nein/Abbrechen question.
    ScriptedInteraction& expectYesNoCancel(platform::Answer answer, const QString& textPart = {});
    // The file dialogs answer `path`; the empty text means Cancel.
    ScriptedInteraction& expectOpenFile(const QString& path);
    ScriptedInteraction& expectSaveFile(const QString& path);
    ScriptedInteraction& expectFolder(const QString& path);
    // `setup` may prepare the printer (e.g. a PDF output file) before `accept` is returned.
    ScriptedInteraction& expectPrintDialog(bool accept, std::function<void(QPrinter&)> setup = {});
    // Boxes of this kind containing `textPart` pass whenever shown, outside the script:
    // for runs where whether one comes cannot be foreseen (memory running out).
    ScriptedInteraction& allowMessage(platform::MessageKind kind, const QString& textPart);
    // Forgets the steps not yet used: a command that stopped early never asked for them.
    void dropPendingSteps();

    // --- settings ---
    void setNow(const QDateTime& now) { m_now = now; }  // default 15.06.2024 12:00
    void setPrinterNames(const QStringList& names) { m_printers = names; }

    // --- records ---
    const std::vector<ShownMessage>& messages() const { return m_messages; }  // boxes and questions
    QStringList messageTexts() const;
    const std::vector<AskedQuestion>& questions() const { return m_questions; }  // in the order asked
    const QStringList& desktopOpens() const { return m_desktopOpens; }
    const std::vector<platform::FileDialogRequest>& fileRequests() const { return m_fileRequests; }
    const std::vector<FolderRequest>& folderRequests() const { return m_folderRequests; }
    const QStringList& modalDialogs() const { return m_modalDialogs; }  // objectName or class name
    // Lowest and highest page that each print dialog offered.
    const std::vector<std::pair<int, int>>& printPageRanges() const { return m_printPageRanges; }
    // Number of scripted steps not yet consumed.
    size_t pendingSteps() const { return m_steps.size(); }
    // Fails the test for every step left over (the scope's destructor calls it).
    void verifyAllConsumed();

    // The result of a dialog after a callback: a platform::Form's ModalResult(), else
    // mrOk for an accepted and mrCancel for any other QDialog.
    static int resultOf(QDialog& dialog);

    // platform::Interaction
    int showModal(QDialog& dialog) override;
    void message(platform::MessageKind kind, QWidget* parent, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& text, platform::QuestionIcon icon,
                  platform::DefaultButton defaultButton) override;
    platform::Answer askYesNoCancel(QWidget* parent, const QString& text, platform::QuestionIcon icon) override;
    QString getOpenFileName(const platform::FileDialogRequest& request) override;
    QString getSaveFileName(const platform::FileDialogRequest& request) override;
    QString browseForFolder(QWidget* parent, const QString& caption, const QString& startDir) override;
    bool printDialog(QWidget* parent, QPrinter& printer, int lowestPage, int highestPage) override;
    void openOnDesktop(const QString& target) override;
    QDateTime now() override { return m_now; }
    QStringList printerNames() override { return m_printers; }

private:
    struct Step;
    // Appends a step of `kind` to the script and returns it for the caller to fill in.
    Step& addStep(int kind, const QString& text);
    // The next step when it is of `kind`; otherwise reports `asked` and returns null.
    std::unique_ptr<Step> take(int kind, const QString& asked);

    std::deque<std::unique_ptr<Step>> m_steps;
    std::vector<ShownMessage> m_allowedMessages;
    QDateTime m_now;
    QStringList m_printers;
    std::vector<ShownMessage> m_messages;
    std::vector<AskedQuestion> m_questions;
    QStringList m_desktopOpens;
    std::vector<platform::FileDialogRequest> m_fileRequests;
    std::vector<FolderRequest> m_folderRequests;
    QStringList m_modalDialogs;
    std::vector<std::pair<int, int>> m_printPageRanges;
};

// Installs a ScriptedInteraction for the lifetime of the scope; afterwards restores
// the previous interaction and fails the test when scripted steps were left over.
class ScriptedInteractionScope {
public:
    ScriptedInteractionScope();
    ~ScriptedInteractionScope();
    ScriptedInteractionScope(const ScriptedInteractionScope&) = delete;
    ScriptedInteractionScope& operator=(const ScriptedInteractionScope&) = delete;

    ScriptedInteraction& operator*() const { return *m_scripted; }
    ScriptedInteraction* operator->() const { return m_scripted; }

private:
    ScriptedInteraction* m_scripted;  // owned by the seam while installed
    std::unique_ptr<platform::Interaction> m_previous;
};

#pragma once
// The one seam for everything that blocks on the user or leaves the process.
// Windows call platform::ui(); tests install a scripted double.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class QDialog;
class QPrinter;
class QWidget;

namespace platform {

enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

enum class MessageKind { Information, Warning, Error };

// The picture of a Ja/Nein question: a warning where the answer destroys something.
enum class QuestionIcon { Question, Warning };

// The button that Return presses in a Ja/Nein question: "Nein" where "Ja" destroys
// something. Escape and closing the box always answer "Nein".
enum class DefaultButton { Yes, No };

// The answer to a Ja/Nein/Abbrechen question.
enum class Answer { Yes, No, Cancel };

struct FileDialogRequest {
    QWidget* parent = nullptr;
    QString caption;
    QString directory;      // start folder
    QString fileName;       // proposed name
    QString filter;         // "Kolvarent-Dateien (*.kvd)"
    QString defaultSuffix;  // without dot; added when the typed name has none
};

class Interaction {
public:
    virtual ~Interaction() = default;

    // Shows the dialog modally and returns its ModalResult.
    virtual int showModal(QDialog& dialog) = 0;
    virtual void message(MessageKind kind, QWidget* parent, const QString& text) = 0;
    // A Ja/Nein question: only "Ja" returns true.
    virtual bool askYesNo(QWidget* parent, const QString& text, QuestionIcon icon, DefaultButton defaultButton) = 0;
    // A Ja/Nein/Abbrechen question: Return answers "Ja"; Escape and closing the box cancel.
    virtual Answer askYesNoCancel(QWidget* parent, const QString& text, QuestionIcon icon) = 0;
    // Empty text when cancelled.
    virtual QString getOpenFileName(const FileDialogRequest& request) = 0;
    virtual QString getSaveFileName(const FileDialogRequest& request) = 0;
    virtual QString browseForFolder(QWidget* parent, const QString& caption, const QString& startDir) = 0;
    // True when the user confirmed printing; the printer is set up by the dialog, which
    // offers the pages lowestPage to highestPage only.
    virtual bool printDialog(QWidget* parent, QPrinter& printer, int lowestPage, int highestPage) = 0;
    // Opens a file, folder or address with the desktop's registered program.
    virtual void openOnDesktop(const QString& target) = 0;
    virtual QDateTime now() = 0;
    virtual QStringList printerNames() = 0;

    QDate today() { return now().date(); }
};

// The installed interaction; the real Qt one unless a test replaced it.
Interaction& ui();
// Installs a replacement and returns the previous one; nullptr restores the real one.
std::unique_ptr<Interaction> setInteraction(std::unique_ptr<Interaction> replacement);

// Convenience wrappers for the German message boxes.
void showInformation(QWidget* parent, const QString& text);
void showWarning(QWidget* parent, const QString& text);
void showError(QWidget* parent, const QString& text);
bool askYesNo(QWidget* parent, const QString& text, QuestionIcon icon = QuestionIcon::Question,
              DefaultButton defaultButton = DefaultButton::No);
Answer askYesNoCancel(QWidget* parent, const QString& text, QuestionIcon icon = QuestionIcon::Question);

}  // namespace platform

/*
 * Declares the desktop implementation of the Interaction interface. It overrides its calls for
 * modal dialogs, messages, yes/no and yes/no/cancel questions, open and save file choosers, folder
 * browsing, the print dialog, opening a target on the desktop, the current time and the list of
 * printer names.
 */
#pragma once
#include "platform/interaction.h"

namespace platform {

// The real desktop: Qt dialogs, message boxes with German buttons, xdg-open.
class QtInteraction : public Interaction {
public:
    int showModal(QDialog& dialog) override;
    void message(MessageKind kind, QWidget* parent, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& text, QuestionIcon icon, DefaultButton defaultButton) override;
    Answer askYesNoCancel(QWidget* parent, const QString& text, QuestionIcon icon) override;
    QString getOpenFileName(const FileDialogRequest& request) override;
    QString getSaveFileName(const FileDialogRequest& request) override;
    QString browseForFolder(QWidget* parent, const QString& caption, const QString& startDir) override;
    bool printDialog(QWidget* parent, QPrinter& printer, int lowestPage, int highestPage) override;
    void openOnDesktop(const QString& target) override;
    QDateTime now() override;
    QStringList printerNames() override;
};

}  // namespace platform

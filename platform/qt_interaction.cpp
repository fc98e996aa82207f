/*
 * Implements Interaction with Qt's own dialogs: message boxes with German texts, QFileDialog for
 * opening and saving, QPrintDialog, and xdg-open for the desktop. Each message box starts with
 * NoButton and gets its buttons added by hand, so their German texts, the default button and the
 * escape button are all set explicitly.
 */
#include "platform/qt_interaction.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>

#include "platform/form.h"

namespace platform {

namespace {

QString captionOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information: return QStringLiteral("Information");
    case MessageKind::Warning: return QStringLiteral("Warnung");
    case MessageKind::Error: return QStringLiteral("Fehler");
    }
    // Reached only for a value outside the enum; the box then has no caption.
    return {};
}

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    }
    // Likewise for a value outside the enum: the box shows no icon.
    return QMessageBox::NoIcon;
}

const QString QuestionCaption = QStringLiteral("Bestätigung");

QMessageBox::Icon boxIconOf(QuestionIcon icon) {
    return icon == QuestionIcon::Warning ? QMessageBox::Warning : QMessageBox::Question;
}

QString runFileDialog(const FileDialogRequest& request, bool saving) {
    QFileDialog dialog(request.parent, request.caption, request.directory, request.filter);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Opening accepts only a file that exists; saving accepts any name.
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    // Callers ask their own German Ja/Nein question about replacing a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // A cancelled dialog returns an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string when nothing was selected.
    return dialog.selectedFiles().value(0);
}

}  // namespace

int QtInteraction::showModal(QDialog& dialog) {
    const int code = dialog.exec();
    // A Form reports the ModalResult it set itself rather than the exec code; any other dialog
    // maps Accepted to mrOk and every other code to mrCancel.
    if (const auto* form = qobject_cast<Form*>(&dialog))
        return form->ModalResult();
    return code == QDialog::Accepted ? mrOk : mrCancel;
}

void QtInteraction::message(MessageKind kind, QWidget* parent, const QString& text) {
    QMessageBox box(iconOf(kind), captionOf(kind), text, QMessageBox::NoButton, parent);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // The only button also takes Escape and closing, so the box can always be dismissed.
    box.setEscapeButton(ok);
    box.exec();
}

bool QtInteraction::askYesNo(QWidget* parent, const QString& text, QuestionIcon icon, DefaultButton defaultButton) {
    QMessageBox box(boxIconOf(icon), QuestionCaption, text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
    box.setDefaultButton(defaultButton == DefaultButton::Yes ? yes : no);
    box.setEscapeButton(no);  // Escape and closing the box answer No
    box.exec();
    // Escape or closing counts as a click on the escape button "Nein", so only a real "Ja" returns
    // true.
    return box.clickedButton() == yes;
}

Answer QtInteraction::askYesNoCancel(QWidget* parent, const QString& text, QuestionIcon icon) {
    QMessageBox box(boxIconOf(icon), QuestionCaption, text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    // Return answers "Ja".
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);  // Escape and closing the box change nothing
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    // Anything that is neither "Ja" nor "Nein", no click included, is a cancel.
    return box.clickedButton() == no ? Answer::No : Answer::Cancel;
}

QString QtInteraction::getOpenFileName(const FileDialogRequest& request) { return runFileDialog(request, false); }

QString QtInteraction::getSaveFileName(const FileDialogRequest& request) { return runFileDialog(request, true); }

QString QtInteraction::browseForFolder(QWidget* parent, const QString& caption, const QString& startDir) {
    // An empty string when the user cancels.
    return QFileDialog::getExistingDirectory(parent, caption, startDir);
}

bool QtInteraction::printDialog(QWidget* parent, QPrinter& printer, int lowestPage, int highestPage) {
    QPrintDialog dialog(&printer, parent);
    // The page range the dialog offers is limited to the pages the caller has.
    dialog.setMinMax(lowestPage, highestPage);
    return dialog.exec() == QDialog::Accepted;
}

void QtInteraction::openOnDesktop(const QString& target) {
    // The target is the one and only argument: no shell ever sees it. Detached, so
    // the program never waits for the desktop's opener to exit.
    QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

// Local time, read anew on every call.
QDateTime QtInteraction::now() { return QDateTime::currentDateTime(); }

// Names of the printers the system reports at the moment of the call.
QStringList QtInteraction::printerNames() { return QPrinterInfo::availablePrinterNames(); }

}  // namespace platform

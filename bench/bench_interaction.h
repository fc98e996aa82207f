#pragma once
// The bench answers the program's questions itself: dialogs through a callback that
// the step sets, Ja to every question, the real clock.

#include <QDialog>
#include <functional>

#include "platform/interaction.h"

namespace bench {

class BenchInteraction : public platform::Interaction {
public:
    // Fills and closes the dialog; returns its modal result. Without one: cancelled.
    std::function<int(QDialog&)> onModal;

    int showModal(QDialog& dialog) override { return onModal ? onModal(dialog) : platform::mrCancel; }
    void message(platform::MessageKind, QWidget*, const QString&) override {}
    bool askYesNo(QWidget*, const QString&, platform::QuestionIcon, platform::DefaultButton) override { return true; }
    platform::Answer askYesNoCancel(QWidget*, const QString&, platform::QuestionIcon) override {
        return platform::Answer::Yes;
    }
    QString getOpenFileName(const platform::FileDialogRequest&) override { return {}; }
    QString getSaveFileName(const platform::FileDialogRequest&) override { return {}; }
    QString browseForFolder(QWidget*, const QString&, const QString&) override { return {}; }
    bool printDialog(QWidget*, QPrinter&, int, int) override { return false; }
    void openOnDesktop(const QString&) override {}
    QDateTime now() override { return QDateTime::currentDateTime(); }
    QStringList printerNames() override { return {}; }
};

}  // namespace bench

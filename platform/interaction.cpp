/*
 * Routes every call that waits on the user through one Interaction: the one installed by
 * setInteraction if there is one, otherwise a single QtInteraction created on first use. The
 * message and question helpers only forward to ui().
 */
#include "platform/interaction.h"

#include "platform/qt_interaction.h"

namespace platform {

namespace {

std::unique_ptr<Interaction>& installed() {
    static std::unique_ptr<Interaction> replacement;
    return replacement;
}

Interaction& desktop() {
    static QtInteraction real;
    return real;
}

}  // namespace

Interaction& ui() {
    auto& replacement = installed();
    return replacement ? *replacement : desktop();
}

std::unique_ptr<Interaction> setInteraction(std::unique_ptr<Interaction> replacement) {
    // The swap puts the new one in place and hands back the old one; a null argument leaves the
    // slot empty, so ui() falls back to desktop().
    std::swap(installed(), replacement);
    return replacement;
}

void showInformation(QWidget* parent, const QString& text) { ui().message(MessageKind::Information, parent, text); }

void showWarning(QWidget* parent, const QString& text) { ui().message(MessageKind::Warning, parent, text); }

void showError(QWidget* parent, const QString& text) { ui().message(MessageKind::Error, parent, text); }

bool askYesNo(QWidget* parent, const QString& text, QuestionIcon icon, DefaultButton defaultButton) {
    return ui().askYesNo(parent, text, icon, defaultButton);
}

Answer askYesNoCancel(QWidget* parent, const QString& text, QuestionIcon icon) {
    return ui().askYesNoCancel(parent, text, icon);
}

}  // namespace platform

/*
 * Provides a one-line text prompt. The constructor builds TqkInput from its form, hides the option
 * and help controls and wires the buttons. InputBox adapts the layout to the folder button, fills
 * in caption, prompt and value, runs the dialog modally and copies the text back only on OK. The
 * show and activate hooks run the base handling first, then FormShow and FormActivate.
 */
#include "store/qk_Input_fmx.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>

#include "store/qk_tools_fmx.h"

namespace store {

TqkInput::TqkInput(QWidget* parent) : platform::Form(parent) {
    setupUi(this);
    makeFixedSize();
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(Image1->size()));
    // The prompt band paints its own white background, also where no style sheet sets one.
    Panel1->setBackgroundRole(QPalette::Base);
    Panel1->setAutoFillBackground(true);
    chkOption->hide();
    bnHelp->hide();
    edInput->setFocus();

    connect(bnDir, &QPushButton::clicked, this, &TqkInput::bnDirClick);
    connect(bnOK, &QPushButton::clicked, this, [this] { setModalResult(platform::mrOk); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { setModalResult(platform::mrCancel); });
}

void TqkInput::bnDirClick() {
    // A prompt that mentions "Netz" gets the network-location title.
    const QString title = lbPrompt->text().contains(QStringLiteral("Netz"))
                              ? QStringLiteral("Netzwerkort wählen:")
                              : QStringLiteral("Wählen Sie ein Verzeichnis aus");
    QString folder = HomeDir();
    // The edit changes only when a choice was made and returned a non-empty path.
    if (BrowseForFolder(title, folder, this) && !folder.isEmpty())
        edInput->setText(folder);
}

void TqkInput::FormShow() {
    bnHelp->hide();
    raise();
    edInput->setFocus();
}

void TqkInput::FormActivate() {
    // For example, a dialog at y 20 moves to 120; at 51 or lower on screen it stays put.
    if (y() <= 50)
        move(x(), y() + 100);
}

void TqkInput::showEvent(QShowEvent* event) {
    platform::Form::showEvent(event);
    FormShow();
}

bool TqkInput::event(QEvent* event) {
    // The base class handles the event first; its result is returned unchanged.
    const bool handled = platform::Form::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

bool InputBox(const QString& caption, const QString& prompt, QString& value, bool showDir, QWidget* parent) {
    // On the stack, so the dialog is destroyed when InputBox returns.
    TqkInput dialog(parent ? parent : QApplication::activeWindow());
    dialog.bnDir->setVisible(showDir);
    // The hidden check box's row takes the extra-info label.
    dialog.lbMoreInfo->move(dialog.lbMoreInfo->x(), dialog.chkOption->y());
    if (!showDir)
        dialog.edInput->resize(dialog.edInput->width() + dialog.bnDir->width() + 10, dialog.edInput->height());
    dialog.setWindowTitle(caption);
    dialog.lbPrompt->setText(prompt);
    dialog.edInput->setText(value);

    if (dialog.ShowModal() != platform::mrOk)
        return false;
    value = dialog.edInput->text();
    return true;
}

}  // namespace store

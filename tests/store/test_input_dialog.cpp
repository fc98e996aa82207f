/*
 * Tests InputBox and its dialog TqkInput. ScriptedInteractionScope replaces each modal run, in
 * order, with a queued lambda that inspects or edits the dialog, clicks a button or closes it, and
 * returns the dialog's result. InputBox returns true and writes the edit's text into the value
 * only when OK is clicked. The remaining cases build a TqkInput directly to check its layout, the
 * move FormActivate makes, the folder button's request, and the prompt band's colour under each
 * style sheet.
 */
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "store/qk_Input_fmx.h"
#include "tests/support/scripted_interaction.h"

using namespace store;
using platform::mrCancel;
using platform::mrOk;

namespace {

// A reference dynamic_cast throws std::bad_cast when the shown dialog is not a TqkInput, so a
// wrong dialog fails the case loudly.
TqkInput& inputOf(QDialog& dialog) { return dynamic_cast<TqkInput&>(dialog); }

QString styleSheetOf(const QString& name) {
    QFile file(QStringLiteral(KOLVARENT_RESOURCES "/") + name);
    // A style sheet that cannot be opened yields an empty string, which leaves the application on
    // its default style.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Types `text` into the edit and clicks `button`.
ScriptedInteraction::ModalAnswer typeAndClick(const QString& text, const QString& button) {
    return [=](QDialog& dialog) {
        TqkInput& input = inputOf(dialog);
        input.edInput->setText(text);
        (button == "bnOK" ? input.bnOK : input.BitBtn2)->click();
        return ScriptedInteraction::resultOf(dialog);
    };
}

}  // namespace

TEST(InputDialog, OkReturnsTheTextAlsoWhenEmpty) {
    for (const QString typed : {QString("Haushalt 2024"), QString()}) {
        ScriptedInteractionScope scripted;
        scripted->expectModal(
            [&](QDialog& dialog) {
                TqkInput& input = inputOf(dialog);
                EXPECT_EQ(input.windowTitle(), "Neue Datei");
                EXPECT_EQ(input.lbPrompt->text(), "Bitte Dateinamen eingeben");
                EXPECT_EQ(input.edInput->text(), "alt");
                // The edit opened with the caller's old value "alt". The empty pass shows that an
                // emptied edit still counts as an answer and clears the value.
                return typeAndClick(typed, "bnOK")(dialog);
            },
            "TqkInput");
        QString value = "alt";
        EXPECT_TRUE(InputBox("Neue Datei", "Bitte Dateinamen eingeben", value, true));
        EXPECT_EQ(value, typed);
    }
}

TEST(InputDialog, CancelOrCloseLeavesTheValue) {
    ScriptedInteractionScope scripted;
    scripted->expectModal(typeAndClick("geändert", "BitBtn2"));
    scripted->expectModal([](QDialog& dialog) {
        inputOf(dialog).edInput->setText("geändert");
        // Closing the window is the second way out, and it must count like BitBtn2: false, with
        // the value untouched.
        dialog.close();
        return ScriptedInteraction::resultOf(dialog);
    });
    QString value = "Lebensmittel";
    EXPECT_FALSE(InputBox("Kategorie", "Name:", value, false));
    EXPECT_FALSE(InputBox("Kategorie", "Name:", value, false));
    EXPECT_EQ(value, "Lebensmittel");
}

TEST(InputDialog, EditTakesThePlaceOfTheHiddenFolderButton) {
    struct Seen {
        bool folderButton = false;
        int editWidth = 0;
        int editRight = 0;
        int buttonRight = 0;
    };
    auto inspect = [](Seen& seen) {
        return [&seen](QDialog& dialog) {
            TqkInput& input = inputOf(dialog);
            // Seen is captured by reference, so each lambda fills the struct that its InputBox
            // call belongs to, in the order the two modal answers were queued.
            seen = {input.bnDir->isVisible(), input.edInput->width(), input.edInput->geometry().right(),
                    input.bnDir->geometry().right()};
            EXPECT_EQ(input.lbMoreInfo->y(), input.chkOption->y());
            EXPECT_FALSE(input.bnHelp->isVisible());
            EXPECT_FALSE(input.chkOption->isVisible());
            // Returning mrCancel without clicking ends the run without changing anything.
            return int(mrCancel);
        };
    };
    Seen withButton, withoutButton;
    ScriptedInteractionScope scripted;
    scripted->expectModal(inspect(withButton)).expectModal(inspect(withoutButton));
    QString value;
    InputBox("Neue Datei", "Name", value, true);
    InputBox("Person", "Name", value, false);

    EXPECT_TRUE(withButton.folderButton);
    EXPECT_FALSE(withoutButton.folderButton);
    TqkInput fresh;
    // Without the folder button, the edit takes its width plus a 10-pixel gap. For example, an
    // edit 200 wide beside a button 30 wide grows to 240 and ends where the button ended.
    EXPECT_EQ(withoutButton.editWidth, withButton.editWidth + fresh.bnDir->width() + 10);
    EXPECT_EQ(withoutButton.editRight, withButton.buttonRight);
}

TEST(InputDialog, ActivationMovesADialogAtTheTopDown) {
    // Each pair is a starting top and the top after FormActivate: 40 and 50 move down by 100,
    // while 51 stays, so only tops up to 50 are moved.
    const std::pair<int, int> cases[] = {{40, 140}, {50, 150}, {51, 51}};
    for (const auto& [top, expected] : cases) {
        TqkInput dialog;
        dialog.move(200, top);
        dialog.FormActivate();
        EXPECT_EQ(dialog.y(), expected) << top;
        EXPECT_EQ(dialog.x(), 200);
    }
}

TEST(InputDialog, FolderButtonStartsAtHomeWithItsTitleAndTakesTheChoice) {
    QTemporaryDir home;
    // HOME points into a temporary folder, so the folder request's start folder can be compared
    // with a known path.
    qputenv("HOME", home.path().toUtf8());
    ScriptedInteractionScope scripted;
    // Two folder answers are queued: a path, then an empty answer that stands for a cancelled
    // choice, which must leave the edit as it was.
    scripted->expectFolder("/mnt/server/ablage").expectFolder("");

    TqkInput dialog;
    dialog.edInput->setText("vorher");
    dialog.lbPrompt->setText("Bitte Netzwerkpfad angeben");
    dialog.bnDirClick();
    EXPECT_EQ(dialog.edInput->text(), "/mnt/server/ablage");

    dialog.lbPrompt->setText("Bitte Dateinamen eingeben");
    dialog.bnDirClick();  // cancelled
    EXPECT_EQ(dialog.edInput->text(), "/mnt/server/ablage");

    const auto& asked = scripted->folderRequests();
    ASSERT_EQ(asked.size(), 2u);
    // The caption depends on the prompt: the network-path prompt asks for a network location, and
    // the file-name prompt gets the general folder caption.
    EXPECT_EQ(asked[0].caption, "Netzwerkort wählen:");
    EXPECT_EQ(asked[1].caption, "Wählen Sie ein Verzeichnis aus");
    for (const FolderRequest& request : asked)
        EXPECT_EQ(request.startDir, home.path());
}

TEST(InputDialog, PromptBandHasItsOwnBackgroundInEveryStyle) {
    const std::pair<QString, QColor> cases[] = {
        {"", QApplication::palette().color(QPalette::Base)},
        {"SlateClassico.style", QColor("#ffffff")},
        {"SlateDark.style", QColor("#23272d")},
    };
    for (const auto& [style, band] : cases) {
        qApp->setStyleSheet(style.isEmpty() ? QString() : styleSheetOf(style));
        TqkInput dialog;
        dialog.show();
        const QImage picture = dialog.grab().toImage();
        // The point 4 pixels inside Panel1's bottom-left corner lies on the band. The point 4
        // pixels left of lbInput lies below it and must show a different colour.
        const QPoint inBand = dialog.Panel1->geometry().bottomLeft() + QPoint(4, -4);
        const QPoint belowBand = dialog.lbInput->geometry().topLeft() + QPoint(-4, 0);
        EXPECT_EQ(picture.pixelColor(inBand), band) << qPrintable(style);
        EXPECT_NE(picture.pixelColor(belowBand), band) << qPrintable(style);
    }
    // Resetting the application style sheet keeps later cases on the default look.
    qApp->setStyleSheet({});
}

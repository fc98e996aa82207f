/*
 * Writes every booking of the open ledger to the file named in edFile as CSV lines, separated by
 * semicolons or tabs. bnStartClick checks in a fixed order before writing: an empty name, the open
 * ledger itself, a target that is no regular file, and then a ledger or existing file that the
 * user must agree to replace. Each refusal or failed write shows a message and returns false, so
 * the dialog stays open for another try.
 */
#include "output/fExport.h"

#include <QFileInfo>

#include "output/csv_export.h"
#include "platform/file_failure.h"
#include "platform/file_identity.h"
#include "platform/guard.h"
#include "platform/interaction.h"
#include "platform/regular_file.h"
#include "platform/text_file.h"
#include "store/data.h"

namespace output {

TF_Export::TF_Export(QWidget* parent) : platform::Form(parent) {
    setupUi(this);
    makeFixedSize();
    connect(bnStart, &QPushButton::clicked, this, [this] { platform::guarded(this, [this] { bnStartClick(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { setModalResult(platform::mrCancel); });
}

bool TF_Export::bnStartClick() {
    const QString path = edFile->text();
    // Built before the checks so that the non-regular-file refusal and a failed write both report
    // the same sentence.
    const QString writeFailed = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(path);
    if (path.isEmpty()) {
        platform::showWarning(this, QStringLiteral("Bitte geben Sie einen Dateinamen ein."));
        return false;
    }
    // This comes before any question, so the user is never asked whether to replace the ledger
    // that is open.
    if (platform::sameFile(path, store::CurrentFileName)) {
        platform::showWarning(this, QStringLiteral("Die Datei %1 ist die geöffnete Buchungsdatei. Ein Export darf sie "
                                                   "nicht ersetzen; bitte wählen Sie einen anderen Dateinamen.")
                                        .arg(path));
        return false;
    }
    // A pipe or device is not asked about, nor looked into: it would hold the program.
    if (platform::isOtherThanRegularFile(path)) {
        platform::showError(this, platform::failedWriteMessage(writeFailed, path));
        return false;
    }
    // Return and Escape keep the file; replacing a ledger is asked in words of its own.
    const bool ledger = store::startsAsLedger(path);
    // The ledger test is made first, so a ledger gets the stronger warning and icon rather than
    // the plain "exists" question.
    if (ledger || QFileInfo::exists(path)) {
        const QString question =
            ledger ? QStringLiteral("Die Datei %1 ist eine Buchungsdatei. Soll sie durch den Export ersetzt werden? "
                                    "Ihre Buchungen gehen dann verloren.")
                   : QStringLiteral("Die Datei %1 existiert bereits. Soll sie ersetzt werden?");
        if (!platform::askYesNo(this, question.arg(path),
                                ledger ? platform::QuestionIcon::Warning : platform::QuestionIcon::Question,
                                platform::DefaultButton::No))
            return false;
    }

    // Any state other than rbSemi checked writes tabs.
    const QChar separator = rbSemi->isChecked() ? SemicolonSeparator : TabSeparator;
    if (!platform::writeTextLines(path, BookingExportLines(separator))) {
        platform::showError(this, platform::failedWriteMessage(writeFailed, path));
        return false;
    }
    return true;
}

}  // namespace output

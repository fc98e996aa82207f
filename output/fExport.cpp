#include "output/fExport.h"

#include <QFileInfo>

#include "output/csv_export.h"
#include "platform/interaction.h"
#include "platform/text_file.h"

namespace output {

TF_Export::TF_Export(QWidget* parent) : platform::Form(parent) {
    setupUi(this);
    makeFixedSize();
    connect(bnStart, &QPushButton::clicked, this, [this] { bnStartClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { setModalResult(platform::mrCancel); });
}

bool TF_Export::bnStartClick() {
    const QString path = edFile->text();
    if (path.isEmpty()) {
        platform::showWarning(this, QStringLiteral("Bitte geben Sie einen Dateinamen ein."));
        return false;
    }
    if (QFileInfo::exists(path) &&
        !platform::askYesNo(this, QStringLiteral("Die Datei %1 existiert bereits. Soll sie ersetzt werden?").arg(path)))
        return false;

    const QChar separator = rbSemi->isChecked() ? SemicolonSeparator : TabSeparator;
    if (!platform::writeTextLines(path, BookingExportLines(separator))) {
        platform::showError(this, QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(path));
        return false;
    }
    return true;
}

}  // namespace output

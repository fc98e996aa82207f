/*
 * Defines the ledger state that the windows share, with its start values, plus two operations.
 * initData resets the values that one ledger session uses and creates the config and data folders.
 * SaveData runs its checks in order: something other than a regular file is refused, a file
 * changed on disk needs the user's consent, then the write happens. Each failure is reported
 * before false is returned, and ChangesOnlyInMemory follows the outcome.
 */
#include "store/data.h"

#include <QDir>

#include "platform/file_failure.h"
#include "platform/file_identity.h"
#include "platform/file_stamp.h"
#include "platform/file_write.h"
#include "platform/guard.h"
#include "platform/regular_file.h"
#include "platform/interaction.h"
#include "store/qk_tools_fmx.h"

namespace store {

std::unique_ptr<TcsvList> BookingList;
QString CurrentFileName;
QString StdFieldNames;
TRowIndex RowIndex;
// Names one of the standard fields below.
QString SortField = QStringLiteral("Datum");
bool DownSort = true;
SortedTextList CategoryList;
QStringList PayeeList;
QString PersonNames;
QString LastPerson;
QString ChosenCategories;
QString CurrencySymbol = QStringLiteral("€");
qint64 MaxID = 1;
qint64 CurrentBalance = 0;
QDateTime DefaultBookingDate;
QString EditedRecordLine;
TPrintType PrintType = TPrintType::Buchungsliste;
QDateTime PrintFromDate;
QDateTime PrintToDate;
bool ShowEmpf = true;
bool ShowChartDataList = false;
bool FirstPageChange = true;
bool RestoreLastLine = false;
int LastLine = 0;
int LastTopLine = 0;
QString StyleFile;
QString ActivePrinter;
bool ChangesOnlyInMemory = false;

namespace {

// The order counts wherever the joined string reaches TcsvList::NewcsvList, which numbers fields
// by position, so Beleg would get 1.
const QStringList standardFieldNames = {
    QStringLiteral("Beleg"),        QStringLiteral("Datum"),   QStringLiteral("Buchungstext"),
    QStringLiteral("Kategorie"),    QStringLiteral("Empfänger"), QStringLiteral("Ein"),
    QStringLiteral("Aus"),          QStringLiteral("Bestand"), QStringLiteral("ID"),
    QStringLiteral("Person"),       QStringLiteral("Splittbuchung"), QStringLiteral("Datalink"),
    QStringLiteral("Bildliste"),
};

}  // namespace

qint64 MapRow(qint64 Row) {
    return indexPosition(Row, RowIndex.count(), DownSort);
}

void initData() {
    StdFieldNames = standardFieldNames.join(FieldSeparator);
    // Reset here too, so a later call restores the symbol after a ledger has changed it.
    CurrencySymbol = QStringLiteral("€");
    RowIndex.clear();
    CategoryList.clear();
    PayeeList.clear();
    DefaultBookingDate = platform::ui().now();
    ChangesOnlyInMemory = false;
    // A folder that cannot be created is not reported here; the first write into it is.
    if (!ConfigDir.isEmpty())
        QDir().mkpath(ConfigDir);
    if (!DataDir.isEmpty())
        QDir().mkpath(DataDir);
}

bool SaveData(const QString& fileName, QWidget* parent) {
    const QString saveFailed = QStringLiteral("Die Buchungsdatei konnte nicht gespeichert werden.");
    // Another file (save as) that is not written leaves the open ledger's file as it was.
    const bool ownFile = fileName == CurrentFileName || platform::sameFile(fileName, CurrentFileName);
    // Marks the memory-only state only for the ledger's own file; a failed "save as" leaves the
    // flag as it was. Always returns false, so that each failure path can return through it.
    const auto keptInMemory = [&] {
        ChangesOnlyInMemory = ChangesOnlyInMemory || ownFile;
        return false;
    };
    // A pipe or device would hold the write, or swallow it: never tried.
    if (platform::isOtherThanRegularFile(fileName)) {
        platform::showError(parent, platform::failedWriteMessage(saveFailed, fileName));
        return keptInMemory();
    }
    // No lock: another instance or a synchronised folder may have written the file since.
    if (platform::changedOnDisk(fileName)
        && !platform::askYesNo(parent, QStringLiteral("Die Datei wurde seit dem Öffnen von einem anderen Programm "
                                                      "geändert. Trotzdem überschreiben? Mit „Ja“ gehen die "
                                                      "Änderungen des anderen Programms verloren."),
                               platform::QuestionIcon::Warning, platform::DefaultButton::No)) {
        platform::showInformation(parent, QStringLiteral("Die Änderung wurde nicht gespeichert; sie bleibt nur im "
                                                         "Programm erhalten."));
        return keptInMemory();
    }
    bool written = false;
    try {
        // Without a BookingList nothing is written, and this is reported as a failed write.
        written = BookingList && BookingList->SavecsvFile(fileName);
    } catch (const std::bad_alloc&) {
        // The file's bytes did not fit beside the ledger: nothing was written.
        platform::showError(parent, saveFailed + u' ' + platform::OutOfMemoryReason);
        return keptInMemory();
    }
    if (!written) {
        QString message = platform::failedWriteMessage(saveFailed, fileName);
        // The advice to save elsewhere is added only when the recorded fault says the file was
        // damaged.
        if (platform::lastWriteFault(fileName).value_or(platform::WriteFault{}).damaged)
            message += QStringLiteral(" Die Buchungen bleiben im Programm erhalten; speichern Sie sie bitte mit "
                                      "„Speichern unter...“ an einem anderen Ort.");
        platform::showError(parent, message);
        return keptInMemory();
    }
    // Cleared after a successful "save as" as well: the ledger's content is then on disk under the
    // new name.
    ChangesOnlyInMemory = false;
    return true;
}

}  // namespace store

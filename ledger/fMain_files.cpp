// The ledger file commands of the "Ablage" menu and the recent-files menu.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "ledger/fMain.h"
#include "ledger/balances.h"
#include "ledger/booking_record.h"
#include "ledger/ledger_file_setup.h"
#include "ledger/ledger_load.h"
#include "ledger/recent_files.h"
#include "ledger/row_index_build.h"
#include "platform/file_failure.h"
#include "platform/file_identity.h"
#include "platform/file_stamp.h"
#include "platform/guard.h"
#include "platform/interaction.h"
#include "platform/regular_file.h"
#include "platform/text_file.h"
#include "store/data.h"
#include "store/qk_Input_fmx.h"
#include "store/qk_tools_fmx.h"

namespace ledger {

namespace {

const QString LedgerFilter = QStringLiteral("Kolvarent (*.kvd)");
const QString LedgerSuffix = QStringLiteral("kvd");
const QString RefusedLedgerMessage = QStringLiteral("Datei hat falsches Datenformat!");
const QString NameTakenMessage =
    QStringLiteral("Eine Datei mit diesem Namen existiert bereits. Bitte wählen Sie einen anderen Namen.");
const QString ChangesOnlyInMemoryQuestion = QStringLiteral(
    "Die letzte Änderung an der Buchungsdatei ist nicht gespeichert, sie ist nur im Programm erhalten. "
    "Möchten Sie die Buchungen unter einem anderen Namen speichern? Mit „Nein“ geht die Änderung verloren.");

QString unreadableMessage(const QString& file, const QString& why)
{
    return QStringLiteral("Die Datei „%1“ kann nicht gelesen werden. %2 Sie bleibt unter „Wieder Öffnen...“ "
                          "eingetragen, damit Sie sie erneut öffnen können.")
        .arg(file, why);
}

QString notCreatedMessage(const QString& file, const QString& why)
{
    QString text = QStringLiteral("Die neue Buchungsdatei „%1“ konnte nicht angelegt werden. %2").arg(file, why);
    if (!store::CurrentFileName.isEmpty())
        text += QStringLiteral(" Die Buchungsdatei „%1“ bleibt geöffnet.").arg(store::CurrentFileName);
    return text;
}

// The name with its extension replaced by ".kvd", appended when it has none.
QString withLedgerExtension(const QString& name)
{
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > slash ? name.left(dot) : name;
    return stem + u'.' + LedgerSuffix;
}

QString ledgerFolder()
{
    const QString folder = QFileInfo(store::CurrentFileName).absolutePath();
    return store::CurrentFileName.isEmpty() || !QDir(folder).exists() ? store::DataDir : folder;
}

platform::FileDialogRequest ledgerFileRequest(QWidget* parent, const QString& caption)
{
    platform::FileDialogRequest request;
    request.parent = parent;
    request.caption = caption;
    request.directory = ledgerFolder();
    request.filter = LedgerFilter;
    return request;
}

const char* const StandardChecks[] = {"Person", "Splittbuchung", "Bildliste"};

// Names the booking on the cut line, so the user knows what to check.
QString cutOffMessage(const store::TcsvList& list)
{
    const qint64 last = list.DataList.size() - 1;
    const QString beleg = list.gfc(QStringLiteral("Beleg"), last);
    const QString text = list.gfc(QStringLiteral("Buchungstext"), last);
    const QString what = !beleg.isEmpty()  ? QStringLiteral("die Buchung mit dem Beleg „%1“").arg(beleg)
                         : !text.isEmpty() ? QStringLiteral("die Buchung „%1“").arg(text)
                                           : QStringLiteral("das Ende der Datei");
    return QStringLiteral("Die letzte Zeile der Datei ist unvollständig, die Datei wurde wohl abgeschnitten. "
                          "Bitte prüfen Sie %1.")
        .arg(what);
}

}  // namespace

void TFrm_Main::Neu1Click()
{
    if (!mayLeaveLedger())
        return;
    QString name;
    if (!store::InputBox(QStringLiteral("Neue Datei"), QStringLiteral("Bitte Dateinamen eingeben"), name, true, this))
        return;
    // A name without a folder (or with a relative one) goes into the data folder.
    name = QDir(store::DataDir).filePath(withLedgerExtension(name));
    if (const QString odd = platform::notRegularFile(name); !odd.isEmpty()) {
        platform::showError(this, notCreatedMessage(name, odd));
        return;
    }
    if (QFileInfo::exists(name)) {
        platform::showInformation(this, NameTakenMessage);
        return;
    }
    // Through a link, also to the open ledger not yet written: it is no new file.
    if (platform::sameFile(name, store::CurrentFileName)) {
        platform::showInformation(
            this, QStringLiteral("„%1“ führt zur geöffneten Buchungsdatei. Bitte wählen Sie einen anderen Namen.").arg(name));
        return;
    }
    // Written before it replaces the open ledger: a file that cannot be written is never
    // switched to. Balanced first, so the file holds the opening booking's "Bestand".
    const QDate today = platform::ui().today();
    const qint64 id = openingBookingId(store::MaxID);
    store::TcsvList created(store::FieldSeparator, store::ValueSeparator);
    created.NewcsvList(store::StdFieldNames);
    created.DataList.append(openingBookingLine(created, id, today));
    writeBalances(created, computeBalances(created, today).running);
    store::TRowIndex index;
    addToRowIndex(index, created, store::SortField, 0);
    if (!created.SavecsvFile(name)) {
        platform::showError(this, notCreatedMessage(name, platform::writeFailure(name)));
        return;
    }

    // Ledger, index and name switch together, without allocating.
    store::MaxID = id;
    store::BookingList->swap(created);
    store::RowIndex.swap(index);
    store::CurrentFileName = name;
    UpdateRowCount();
    RefreshGrid();
    selectGridRow(0);
    store::ChangesOnlyInMemory = false;
    m_lastFileToRetry.clear();
    setWindowTitle(MainCaption);
    osb2->setText(store::CurrentFileName);
    EnableDisableButtons(true);
    CalcMoney();
    showLedgerStatus();
}

bool TFrm_Main::ReadLedgerFile(const QString& FileName, const QString& SortName)
{
    const QDate today = platform::ui().today();
    auto loaded = std::make_unique<LoadedLedger>();
    bool read = false;
    try {
        read = loadLedger(*loaded, FileName, SortName, today);
    } catch (const std::bad_alloc&) {
        // Within the limit when it was asked, yet the memory ran out meanwhile: built
        // apart, the new ledger never touched the open one, which stays as it was, and
        // this one is kept to be tried again. Its part read goes before the box, so the
        // memory is free while the user reads it.
        loaded.reset();
        reportUnreadLedger(FileName, platform::OutOfMemoryReason);
        return false;
    } catch (const std::length_error&) {
        // More rows than a container can count: no memory would hold them either.
        loaded.reset();
        reportUnreadLedger(FileName, platform::OutOfMemoryReason);
        return false;
    }
    if (!read) {
        reportUnreadLedger(FileName);
        return false;
    }
    // Taken in whole, nothing here allocates; the old ledger's memory goes with `loaded`.
    store::BookingList->swap(loaded->list);
    store::RowIndex.swap(loaded->index);
    const Balances balances = std::move(loaded->balances);
    loaded.reset();
    // The name first: a missing field is saved into the file just read, never into
    // the ledger that was open before.
    store::CurrentFileName = FileName;
    store::ChangesOnlyInMemory = false;
    m_lastFileToRetry.clear();
    // Shown at once: should a later step fail, the window still names the ledger that
    // bookings go into, and lets the user book.
    setWindowTitle(MainCaption);
    osb2->setText(store::CurrentFileName);
    EnableDisableButtons(true);
    UpdateMaxID();
    UpdateRowCount();
    showBalances(today, balances);
    // This program ends every line with a line break: a file without one was cut short.
    if (!platform::endsWithLineBreak(FileName))
        platform::showWarning(this, cutOffMessage(*store::BookingList));
    for (const char* field : StandardChecks)
        CheckCSV_StdHeaders(QString::fromLatin1(field));
    // Every load, start and recent files too: the evaluation sums per listed category,
    // and a category the list lacks would drop its bookings without a word. The list
    // file is written only by the category commands and at exit.
    AddBookingCategories();
    return true;
}

void TFrm_Main::reportUnreadLedger(const QString& FileName, const QString& knownReason)
{
    // A file whose first line reads and is no ledger's is a wrong file, however long.
    const QString why = !knownReason.isEmpty()                   ? knownReason
                        : store::ledgerHead(FileName) == false ? QString()
                                                               : platform::readFailure(FileName);
    if (why.isEmpty()) {
        platform::showInformation(this, RefusedLedgerMessage);
        return;
    }
    // Not a wrong file, only one out of reach for now: it is kept to be tried again,
    // from the recent files and, while no other ledger is open, at the next start.
    platform::showError(this, unreadableMessage(FileName, why));
    HandleReopenMenu(FileName);
    if (store::CurrentFileName.isEmpty())
        m_lastFileToRetry = FileName;
}

bool TFrm_Main::mayLeaveLedger()
{
    // Another program wrote over what this one saved: those bookings are no longer on disk.
    if (!store::ChangesOnlyInMemory && !platform::changedSinceWritten(store::CurrentFileName))
        return true;
    switch (platform::askYesNoCancel(this, ChangesOnlyInMemoryQuestion, platform::QuestionIcon::Warning)) {
    case platform::Answer::Yes: return saveLedgerAs();
    case platform::Answer::No: return true;
    case platform::Answer::Cancel: break;
    }
    return false;
}

void TFrm_Main::mnu_OpenClick()
{
    if (!mayLeaveLedger())
        return;
    const QString file = platform::ui().getOpenFileName(ledgerFileRequest(this, QStringLiteral("Öffnen")));
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    // An opened ledger shows in date order; the arrow moves there with it.
    if (ReadLedgerFile(file, QStringLiteral("Datum"))) {
        store::SortField = QStringLiteral("Datum");
        showFileSize();
        sgBillCellClick(-1, 0);
        HandleReopenMenu(store::CurrentFileName);
    }
    RefreshGrid();
}

void TFrm_Main::mnu_ReopenClick(QAction* Sender)
{
    const QString name = recentItemPath(Sender->text());
    if (!QFileInfo::exists(name) || !mayLeaveLedger())
        return;
    if (ReadLedgerFile(name, store::SortField)) {
        HandleReopenMenu(store::CurrentFileName);
        showFileSize();
        sgBillCellClick(-1, 0);
    }
    RefreshGrid();
}

void TFrm_Main::Speichern1Click()
{
    store::SaveData(store::CurrentFileName, this);
}

void TFrm_Main::Speichernunter1Click()
{
    saveLedgerAs();
}

bool TFrm_Main::saveLedgerAs()
{
    platform::FileDialogRequest request = ledgerFileRequest(this, QStringLiteral("Speichern unter"));
    request.defaultSuffix = LedgerSuffix;
    const QString chosen = platform::ui().getSaveFileName(request);
    if (chosen.isEmpty())
        return false;
    const QString name = withLedgerExtension(chosen);
    // Only a regular file can be replaced; anything else SaveData refuses, saying why.
    if (platform::fileKind(name) == platform::FileKind::Regular
        && !platform::askYesNo(this, QStringLiteral("Die Datei \"%1\" existiert bereits. Soll sie ersetzt werden?").arg(name),
                               platform::QuestionIcon::Question, platform::DefaultButton::No))
        return false;
    // The user chose to replace another file: what it held is no foreign change. The open
    // ledger under another name keeps its record, and its question.
    if (!platform::sameFile(name, store::CurrentFileName))
        platform::agreeToReplace(name);
    // Only a ledger that reached the new file is continued there.
    if (!store::SaveData(name, this))
        return false;
    store::CurrentFileName = name;
    osb2->setText(store::CurrentFileName);
    return true;
}

void TFrm_Main::Schliessen1Click()
{
    if (!mayLeaveLedger())
        return;
    // The empty ledger is made first: should that fail, the open one stays open, whole.
    store::TcsvList empty(store::FieldSeparator, store::ValueSeparator);
    empty.NewcsvList(store::StdFieldNames);
    store::BookingList->swap(empty);
    store::RowIndex.clear();
    store::CurrentFileName.clear();
    UpdateRowCount();
    RefreshGrid();
    store::ChangesOnlyInMemory = false;
    m_lastFileToRetry.clear();
    setWindowTitle(MainCaption);
    osb2->setText(QString());
    EnableDisableButtons(false);
    showLedgerStatus();
}

void TFrm_Main::showLedgerStatus()
{
    if (store::CurrentFileName.isEmpty()) {
        for (QLabel* label : {lbBestand, lbBuchung, osb0, osb1})
            label->clear();
        return;
    }
    showFileSize();
    sgBillCellClick(-1, selectedGridRow());
}

void TFrm_Main::HandleReopenMenu(const QString& F)
{
    QStringList files;
    for (const QAction* item : mnu_Reopen->actions())
        files.append(recentItemPath(item->text()));
    files = withRecentFile(files, F);

    // The clicked item may be among the old ones: it goes once its click is handled.
    for (QAction* item : mnu_Reopen->actions()) {
        mnu_Reopen->removeAction(item);
        item->deleteLater();
    }
    for (int position = 0; position < files.size(); ++position) {
        auto* item = new QAction(recentItemText(position, files.at(position)), this);
        connect(item, &QAction::triggered, this,
                [this, item] { platform::guarded(this, [&] { mnu_ReopenClick(item); }); });
        mnu_Reopen->addAction(item);
    }
}

void TFrm_Main::EnableDisableButtons(bool B)
{
    // "Öffnen" stays enabled: after Close it is the way back to a ledger. Without a
    // ledger nothing may be booked, printed or saved, from the menu or the buttons.
    mnu_Open->setEnabled(true);
    for (QAction* item : {Drucken1, Speichern1, Speichernunter1, mRechNeu, Bearbeiten1, MenuItem3, Bearbeiten2, Lschen1, Suchen1})
        item->setEnabled(B);
    for (QWidget* button : std::initializer_list<QWidget*>{sbIn, sbEdit, sbDelete, bnSplittbuchung, sbOut, sbPrint, sbFind})
        button->setEnabled(B);
}

void TFrm_Main::AddFirst()
{
    store::MaxID = openingBookingId(store::MaxID);
    store::BookingList->DataList.append(ledger::openingBookingLine(*store::BookingList, store::MaxID, platform::ui().today()));
    AddToIndex(store::SortField, store::BookingList->DataList.size() - 1);
    UpdateRowCount();
}

void TFrm_Main::CheckCSV_StdHeaders(const QString& fld)
{
    if (addFieldDefinition(*store::BookingList, fld) && !store::CurrentFileName.isEmpty())
        store::SaveData(store::CurrentFileName, this);
}

void UpdateMaxID()
{
    store::MaxID = highestId(*store::BookingList, store::MaxID);
}

QString NextFieldNr()
{
    return nextFieldNumber(*store::BookingList);
}

}  // namespace ledger

// The ledger file commands of the "Ablage" menu and the recent-files menu.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <limits>

#include "ledger/fMain.h"
#include "ledger/booking_record.h"
#include "ledger/ledger_file_setup.h"
#include "ledger/recent_files.h"
#include "platform/file_stamp.h"
#include "platform/guard.h"
#include "platform/interaction.h"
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
    QString name;
    if (!store::InputBox(QStringLiteral("Neue Datei"), QStringLiteral("Bitte Dateinamen eingeben"), name, true, this))
        return;
    // A name without a folder (or with a relative one) goes into the data folder.
    name = QDir(store::DataDir).filePath(withLedgerExtension(name));
    if (QFileInfo::exists(name)) {
        platform::showInformation(this, NameTakenMessage);
        return;
    }
    store::RowIndex.clear();
    store::BookingList->NewcsvList(store::StdFieldNames);
    AddFirst();
    RefreshGrid();
    selectGridRow(0);
    store::CurrentFileName = name;
    setWindowTitle(MainCaption);
    osb2->setText(store::CurrentFileName);
    EnableDisableButtons(true);
    // Balanced before the write, so the file holds the opening booking's "Bestand".
    CalcMoney();
    store::SaveData(name, this);
    showLedgerStatus();
}

bool TFrm_Main::ReadLedgerFile(const QString& FileName)
{
    if (!store::BookingList->ReadcsvFile(FileName, store::StdFieldNames))
        return false;
    // The name first: a missing field is saved into the file just read, never into
    // the ledger that was open before.
    store::CurrentFileName = FileName;
    // This program ends every line with a line break: a file without one was cut short.
    if (!platform::endsWithLineBreak(FileName))
        platform::showWarning(this, cutOffMessage(*store::BookingList));
    for (const char* field : StandardChecks)
        CheckCSV_StdHeaders(QString::fromLatin1(field));
    return true;
}

void TFrm_Main::mnu_OpenClick()
{
    const QString file = platform::ui().getOpenFileName(ledgerFileRequest(this, QStringLiteral("Öffnen")));
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    if (ReadLedgerFile(file)) {
        // An opened ledger shows in date order; the arrow moves there with it.
        store::SortField = QStringLiteral("Datum");
        SetSortedList(store::SortField);
        UpdateRowCount();
        UpdateMaxID();
        CalcMoney();
        showFileSize();
        sgBillCellClick(-1, 0);
        AddBookingCategories();
        HandleReopenMenu(store::CurrentFileName);
    } else {
        platform::showInformation(this, RefusedLedgerMessage);
    }
    setWindowTitle(MainCaption);
    osb2->setText(store::CurrentFileName);
    RefreshGrid();
    // A refused file after Close leaves no ledger: nothing to book into.
    EnableDisableButtons(!store::CurrentFileName.isEmpty());
}

void TFrm_Main::mnu_ReopenClick(QAction* Sender)
{
    const QString name = recentItemPath(Sender->text());
    if (!QFileInfo::exists(name))
        return;
    if (ReadLedgerFile(name)) {
        HandleReopenMenu(store::CurrentFileName);
        SetSortedList(store::SortField);
        UpdateRowCount();
        UpdateMaxID();
        CalcMoney();
        showFileSize();
        EnableDisableButtons(true);
        sgBillCellClick(-1, 0);
    } else {
        platform::showInformation(this, RefusedLedgerMessage);
    }
    setWindowTitle(MainCaption);
    osb2->setText(store::CurrentFileName);
    RefreshGrid();
}

void TFrm_Main::Speichern1Click()
{
    store::SaveData(store::CurrentFileName, this);
}

void TFrm_Main::Speichernunter1Click()
{
    platform::FileDialogRequest request = ledgerFileRequest(this, QStringLiteral("Speichern unter"));
    request.defaultSuffix = LedgerSuffix;
    const QString chosen = platform::ui().getSaveFileName(request);
    if (chosen.isEmpty())
        return;
    const QString name = withLedgerExtension(chosen);
    if (QFileInfo::exists(name)
        && !platform::askYesNo(this, QStringLiteral("Die Datei \"%1\" existiert bereits. Soll sie ersetzt werden?").arg(name)))
        return;
    // The user chose to replace another file: what it held is no foreign change.
    if (QFileInfo(name) != QFileInfo(store::CurrentFileName))
        platform::forgetFileStamp(name);
    // Only a ledger that reached the new file is continued there.
    if (!store::SaveData(name, this))
        return;
    store::CurrentFileName = name;
    osb2->setText(store::CurrentFileName);
}

void TFrm_Main::Schliessen1Click()
{
    store::RowIndex.clear();
    store::BookingList->NewcsvList(store::StdFieldNames);
    UpdateRowCount();
    RefreshGrid();
    store::CurrentFileName.clear();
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
    // At the top of the range the opening booking takes the last ID; new bookings are refused then.
    if (store::MaxID < std::numeric_limits<qint64>::max())
        ++store::MaxID;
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

// Start-up, first showing and shut-down of the main window.

#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>

#include "ledger/categories.h"
#include "ledger/fMain.h"
#include "ledger/payees.h"
#include "platform/ini_file.h"
#include "platform/interaction.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"

namespace ledger {

namespace {

const QString SettingsNotWritten =
    QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.");
const QString DefaultLedgerName = QStringLiteral("Kolvarent.kvd");
constexpr int RecentFileSlots = 9;

QString columnKey(int column) {
    return QStringLiteral("hcInfo") + QString::number(column);
}

}  // namespace

void TFrm_Main::FormCreate() {
    platform::IniFile::startAnew();
    nbAktion->tabBar()->hide();
    // Tab would hand the focus to the hidden tab bar, which cannot take it, and stay put.
    nbAktion->tabBar()->setFocusPolicy(Qt::NoFocus);
    sgKatResult->setRowCount(0);
    N13->setVisible(false);

    const int year = platform::ui().today().year();
    store::PrintFromDate = QDateTime(QDate(year, 1, 1), QTime(0, 0));
    store::PrintToDate = QDateTime(QDate(year, 12, 31), QTime(0, 0));

    nbAktion->setCurrentIndex(0);
    store::DefaultBookingDate = platform::ui().now();
    LoadCategories();

    if (ledger::loadPayees())
        pnRecFileName->setText(payeeFilePath());

    if (!store::LoadWindowPos(this, QStringLiteral("Main"))) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }

    store::BookingList = std::make_unique<store::TcsvList>(store::FieldSeparator, store::ValueSeparator);

    const platform::IniFile settings(store::SettingsFile);
    if (settings.unreadable())
        platform::showError(this, settings.unreadableMessage() + QStringLiteral(" Es gelten die Voreinstellungen."));
    store::ShowEmpf = settings.readBool(QStringLiteral("Optionen"), QStringLiteral("ShowEmpf"), true);
    store::PersonNames = settings.readString(QStringLiteral("Personen"), QStringLiteral("Namen"), QString());
    store::CurrencySymbol = settings.readString(QStringLiteral("Optionen"), QStringLiteral("Waehrung"), QStringLiteral("€"));
    if (store::CurrencySymbol.isEmpty())
        store::CurrencySymbol = QStringLiteral("€");

    // The file under "Name1" is put on top last, so it ends as the first entry.
    for (int i = RecentFileSlots; i >= 1; --i) {
        const QString file = settings.readString(QStringLiteral("Files"), QStringLiteral("Name") + QString::number(i), QString());
        if (!file.isEmpty())
            HandleReopenMenu(file);
    }

    QHeaderView* header = sgBill->horizontalHeader();
    for (int i = 0; i < header->count(); ++i)
        header->resizeSection(i, settings.readInteger(QStringLiteral("Optionen"), columnKey(i), header->sectionSize(i)));

    store::ShowChartDataList = settings.readBool(QStringLiteral("Optionen"), QStringLiteral("ShowChartDataList"), false);

    store::CurrentFileName = settings.readString(QStringLiteral("Optionen"), QStringLiteral("Lastfile"), QString());
    if (store::CurrentFileName.isEmpty()) {
        QString folder = settings.readString(QStringLiteral("Verzeichnisse"), QStringLiteral("ReFile"), QString());
        if (folder.isEmpty())
            folder = store::DataDir;
        store::CurrentFileName = store::IncludeTrailingSlash(folder) + DefaultLedgerName;
    }
    store::DownSort = settings.readBool(QStringLiteral("Sort"), QStringLiteral("DownSort"), true);
    store::RestoreLastLine = settings.readBool(QStringLiteral("Optionen"), QStringLiteral("RestoreLastLine"), false);
    if (store::RestoreLastLine) {
        store::LastLine = settings.readInteger(QStringLiteral("Optionen"), QStringLiteral("LastLine"), 0);
        store::LastTopLine = settings.readInteger(QStringLiteral("Optionen"), QStringLiteral("LastTopLine"), 0);
    }
    // Read first, so that the ledger is indexed for it as it is read.
    store::SortField = settings.readString(QStringLiteral("Sort"), QStringLiteral("SortBy"), QStringLiteral("Datum"));
    if (!openLastLedger()) {
        SetSortedList(store::SortField);
        UpdateRowCount();
        CalcMoney();
    }
    RemoveEmptyCategories();
    showFileSize();

    selectGridRow(gridRowCount() - 1);
    ApplyStyle(store::StyleFile);
}

bool TFrm_Main::openLastLedger() {
    store::ChangesOnlyInMemory = false;
    const QString file = store::CurrentFileName;
    if (QFileInfo::exists(file)) {
        // None is open until the file is read: one that cannot be read is kept for the next start.
        store::CurrentFileName.clear();
        const bool read = ReadLedgerFile(file, store::SortField);
        if (!read) {
            enterNoLedgerState();
            osb2->clear();
        }
        return read;
    }
    // A missing ledger is started new under that name; the first saved change writes it,
    // unless a file has come there meanwhile (a drive mounted late, a synchronised folder):
    // that file is another program's (see file_stamp.h).
    osb2->setText(file);
    store::BookingList->NewcsvList(store::StdFieldNames);
    AddFirst();
    return false;
}

void TFrm_Main::enterNoLedgerState() {
    // As after Close: no file name, so nothing can ever be saved over the refused file.
    store::RowIndex.clear();
    store::BookingList->NewcsvList(store::StdFieldNames);
    store::CurrentFileName.clear();
    EnableDisableButtons(false);
}

void TFrm_Main::showFileSize() {
    // A missing file has the size -1, which shows as 0.
    const qint64 size = store::GetFileSize(store::CurrentFileName);
    osb1->setText(QString::number(size / 1024) + QStringLiteral(" kb"));
}

int TFrm_Main::gridRowCount() const {
    return sgBill->model() ? sgBill->model()->rowCount() : 0;
}

void TFrm_Main::selectGridRow(int row) {
    if (row < 0 || row >= gridRowCount())
        return;
    sgBill->selectRow(row);
    sgBill->scrollTo(sgBill->model()->index(row, 0));
}

bool TFrm_Main::selectBookingWhere(const std::function<bool(qint64 record)>& isBooking) {
    for (qint64 position = 0; position < store::RowIndex.count(); ++position) {
        if (!isBooking(store::RowIndex.rowAt(position)))
            continue;
        // Also when it is selected already: the booking may have moved out of view.
        selectGridRow(int(MapRow(position)));
        return true;
    }
    return false;
}

int TFrm_Main::selectedGridRow() const {
    const QModelIndex current = sgBill->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TFrm_Main::FormShow() {
    setWindowTitle(MainCaption);
    if (store::DownSort) {
        sgBill->scrollToBottom();
    } else if (selectedGridRow() != 0) {
        selectGridRow(0);
    }
    if (store::RestoreLastLine && store::LastLine >= 0 && store::LastLine < gridRowCount()) {
        selectGridRow(store::LastLine);
        sgBill->verticalScrollBar()->setValue(store::LastTopLine);
    }
    sgBillCellClick(-1, selectedGridRow());
    // The arrow keys move through the bookings without a click first.
    sgBill->setFocus();
}

void TFrm_Main::FormClose() {
    if (m_shutDown)
        return;
    m_shutDown = true;

    bool settingsWritten = store::SaveWindowPos(this, QStringLiteral("Main"));
    settingsWritten = SearchWindowClose() && settingsWritten;

    platform::IniFile settings(store::SettingsFile);
    settings.writeString(QStringLiteral("Sort"), QStringLiteral("SortBy"), store::SortField);
    settings.writeBool(QStringLiteral("Sort"), QStringLiteral("Downsort"), store::DownSort);
    settings.writeString(QStringLiteral("Optionen"), QStringLiteral("Lastfile"),
                         store::CurrentFileName.isEmpty() ? m_lastFileToRetry : store::CurrentFileName);
    settings.writeBool(QStringLiteral("Optionen"), QStringLiteral("ShowChartDataList"), store::ShowChartDataList);
    const QHeaderView* header = sgBill->horizontalHeader();
    for (int i = 0; i < header->count(); ++i)
        settings.writeInteger(QStringLiteral("Optionen"), columnKey(i), header->sectionSize(i));
    const QList<QAction*> recentFiles = mnu_Reopen->actions();
    for (int j = 0; j < recentFiles.size(); ++j)
        settings.writeString(QStringLiteral("Files"), QStringLiteral("Name") + QString::number(j + 1),
                             recentFiles.at(j)->text().mid(3));
    if (store::RestoreLastLine) {
        settings.writeInteger(QStringLiteral("Optionen"), QStringLiteral("LastLine"), selectedGridRow());
        settings.writeInteger(QStringLiteral("Optionen"), QStringLiteral("LastTopLine"), sgBill->rowAt(0));
    }
    settingsWritten = settings.updateFile() && settingsWritten;

    // The lists are written whatever became of the settings; the payees only when a
    // change of theirs is not yet in their file.
    SaveStdCategories(ListWriteTime::Exit);
    if (PayeeFile.unsaved)
        savePayees(ListWriteTime::Exit);
    if (!settingsWritten)
        platform::showWarning(this, settings.failedWriteMessage(SettingsNotWritten));
}

}  // namespace ledger

#pragma once
// The main window: the bookings, categories, payees and evaluation views, the main
// menu, and the start-up and shut-down of the program. Its methods are spread over
// one source file per concern (see the section headers below).

#include <QDate>
#include <QMainWindow>
#include <QString>
#include <functional>

#include "ledger/balances.h"
#include "output/evaluation_cache.h"
#include "output/evaluation_list.h"
#include "store/data.h"
#include "ui_TFrm_Main.h"

class QAbstractButton;
class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace ledger {

// The window caption, set at the first showing and by every ledger command.
inline const QString MainCaption = QStringLiteral("Trevanik - Kolvarent 2020, Version 3.01");

class TFrm_Main : public QMainWindow, public Ui::TFrm_Main {
    Q_OBJECT

public:
    // Runs the start-up sequence (FormCreate).
    explicit TFrm_Main(QWidget* parent = nullptr);
    // Runs the shut-down sequence when closing the window did not already.
    ~TFrm_Main() override;

    // --- Start-up, first showing, shut-down, views and menus (fMain.cpp, fMain_start.cpp, fMain_views.cpp) ---
    void FormCreate();
    void FormShow();
    // The shut-down sequence: window position, settings, category file. Runs once.
    void FormClose();
    bool isShutDown() const { return m_shutDown; }
    void mBeendenClick();

    void bnBuchungClick();
    void bnKatClick();
    void bnEmpfClick();
    void bnAuswClick();
    void Umsatzabfrage1Click();
    void Kategorien1Click();
    void Empfnger1Click();
    void Auswertung1Click();
    void nbAktionPageChanged();
    // Lays out one view button for the style in use; safe to run any number of times.
    void bnBuchungApplyStyleLookup(QToolButton* button);
    void FormResize();

    void Info1Click();
    void mnu_InfoPathClick();
    void Exportieren1Click();
    void sbPrintClick();
    void Drucken1Click();
    void Optionen1Click();
    void Inhalt1Click();
    // Makes the printer named in the settings the active one; returns the name looked for.
    QString SelectSavedPrinter();

    // --- Grid, row index and balances (fMain_grid.cpp) ---
    // Gives sgBill its model and its nine columns; the constructor calls it before FormCreate.
    void InitGrid();
    void SetSortedList(const QString& SortName);
    void AddToIndex(const QString& SortName, qint64 Idx);
    // Records into date order; all but `changedRow` (a new or edited booking) may be
    // taken to lie in date order already, which spares the sort.
    void SortDataList(qint64 changedRow = -1);
    // ByDate when the caller has just put the rows into date order (SortDataList).
    void CalcMoney(RowOrder rows = RowOrder::Any);
    // The text of one cell, fetched by the grid's model when it paints.
    QString sgBillGetValue(int ACol, int ARow) const;
    void sgBillHeaderClick(int Column);
    void sgBillCellClick(int Column, int Row);
    // The grid's row count := the number of RowIndex entries.
    void UpdateRowCount();
    // Repaints the grid; its cells are fetched anew.
    void RefreshGrid();

    // --- Ledger file commands and recent files (fMain_files.cpp) ---
    void Neu1Click();
    void mnu_OpenClick();
    void mnu_ReopenClick(QAction* Sender);
    void Speichern1Click();
    void Speichernunter1Click();
    void Schliessen1Click();
    void HandleReopenMenu(const QString& F);
    void EnableDisableButtons(bool B);
    void AddFirst();
    void CheckCSV_StdHeaders(const QString& fld);
    // Reads FileName into BookingList and makes it the open ledger with every standard
    // field defined, its index built for SortName, its balances and highest ID taken and
    // its categories in CategoryList (the list file is not written); false, with the
    // open ledger untouched, when the reader refuses it, the file cannot be read or the
    // memory does not hold it (the user is told which).
    bool ReadLedgerFile(const QString& FileName, const QString& SortName);

    // --- Categories and payees (fMain_categories.cpp) ---
    // Fills CategoryList from its files and shows the file's path in pnKatFileName.
    void LoadCategories();
    void Reloadkats();
    bool KatInKonten(const QString& s) const;
    void bnAddMainkatClick();
    void bnAddSubKatClick();
    void bnKatEditClick();
    void bnKatDeleteClick();
    void bnNewEmpfClick();
    void bnEditEmpfClick();
    void bnDelEmpfClick();
    // lbEmpfaenger := PayeeList in German order; selects `select` when it is shown.
    void showPayees(const QString& select = {});
    // Shows PayeeList again after a booking or another copy changed it, keeping the
    // payee selected.
    void payeesChanged();

    // --- Booking commands and templates (fMain_bookings.cpp) ---
    void sbInClick();
    void sbOutClick();
    void sbEditClick();
    void sbDeleteClick();
    void sgBillCellDblClick(int Column, int Row);
    void DoEditEntry(qint64 P);
    void EditKontoEntry(qint64 P);
    // After the booking dialog stored a booking: status text, records re-sorted by date,
    // balances, the index for the current sort again, the booking with this ID selected.
    void BookingStored(const QString& ID, qint64 changedRow = -1);
    // The DataList index of the selected grid row; -1 without a selection or ledger.
    qint64 SelectedRecord() const;

    // --- Split bookings, persons and search (fMain_split.cpp, fMain_persons.cpp, fMain_search.cpp) ---
    void bnSplittbuchungClick();
    void EditSplittbuchung(qint64 P);
    // After OK in the split dialog: append the new booking, or rewrite record P.
    void SaveNewSplitBooking(const class TF_Splittbuchung& Dialog);
    void SaveEditedSplitBooking(const TF_Splittbuchung& Dialog, qint64 P);
    void MenuItem1Click();
    void Suchen1Click();
    // Selects the grid row that shows the record (a click in the search window).
    void SelectSearchedBooking(qint64 record);
    // Stores the search window's position under "F_Search"; part of the shut-down.
    // False when the settings could not be written.
    bool SearchWindowClose();
    // The search window, created on the first "Suchen" and kept for the run.
    class TF_Search* F_Search = nullptr;

    // --- Evaluation page (fMain_evaluation.cpp) ---
    // Connects the page's controls; the constructor calls it.
    void InitEvaluationPage();
    // Part of every view change: the chart's data list as the settings say (first change
    // only), and on the "Auswertung" page its set-up and a run.
    void EvaluationViewChanged();
    void SetupEvaluation();
    // Part of every run: the bookings' categories join the list once per change of the
    // ledger, and the entries and the filter's main categories follow the list.
    void followCategoryList();
    void bnUpdateClick();
    // The ledger changed under the run shown: a new run once the command has ended and
    // no dialog waits for the user, while the page is shown.
    void EvaluationLedgerChanged();
    void cbTimeClosePopup();
    void cbPersonsClosePopup();
    void cbSearchTypeClosePopup();
    void cbKatClosePopup();
    void sgKatResultCellClick(int Column, int Row);
    void bnChartKopieClick();
    // The category entries the runs sum per, and the filter mode they were built for.
    output::CategoryEntries KatWahl;
    QString KatWahlMode;
    // The period of "Zeitraum...", chosen in the period dialog; invalid until then.
    QDate vonZeit;
    QDate bisZeit;
    // The last run, so that a repeated one (entering the page runs twice) costs nothing.
    output::EvaluationCache Evaluations;
    // The lines of the run shown, behind sgResult.
    class EvaluationResultModel* ResultModel = nullptr;
    // The ledger's change count when its categories last joined the list.
    quint64 BookingCategoriesMerged = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectCommands();
    void bind(QAction* action, void (TFrm_Main::*handler)());
    void bind(QAbstractButton* button, void (TFrm_Main::*handler)());
    void showView(int page, QToolButton* button);
    // True when the last ledger was read, its index and balances with it.
    bool openLastLedger();
    void enterNoLedgerState();
    // A file the reader did not take: a wrong format, or one that cannot be read now,
    // which stays in the recent files to be tried again. `knownReason` names why, when
    // the reader already knows it.
    void reportUnreadLedger(const QString& FileName, const QString& knownReason = {});
    // Before a command replaces or drops the open ledger: while a change is only in
    // memory, asks whether to save it under another name first. True when the command
    // may go on.
    bool mayLeaveLedger();
    // "Speichern unter": true when the ledger was written and is continued there.
    bool saveLedgerAs();
    // The balance and period labels for a balance pass's result.
    void showBalances(const QDate& today, const Balances& balances);
    int gridRowCount() const;
    int selectedGridRow() const;
    void selectGridRow(int row);
    // Selects and shows the grid row of the first booking (in index order) that isBooking
    // takes; false when it takes none.
    bool selectBookingWhere(const std::function<bool(qint64 record)>& isBooking);
    void showFileSize();
    // Status text and file size of the open ledger (its balance and period are the
    // balance pass's); without a ledger all four labels are emptied.
    void showLedgerStatus();

    bool m_shown = false;
    bool m_shutDown = false;
    // The ledger that could not be read while none was open: the next start tries it again.
    QString m_lastFileToRetry;
};

// --- Start-up, first showing, shut-down, views and menus (fMain.cpp, fMain_start.cpp, fMain_views.cpp) ---
inline const QString DefaultStyleFile = QStringLiteral("SlateClassico.style");
using store::ActivePrinter;
// The style file named by the settings value, or the default for a name without ".style".
QString StyleFileFromSetting(const QString& value);
// StyleFile := the style the settings name ("Design"/"Menu"); not applied yet.
void ReadStyleFileSetting();
// StyleFile := StyleName; loads ResourcesDir/StyleName as the application's style sheet.
void ApplyStyle(const QString& StyleName);

// --- Grid, row index and balances (fMain_grid.cpp) ---
QString DateSortKey(const QString& D);
using store::MapRow;

// --- Ledger file commands and recent files (fMain_files.cpp) ---
void UpdateMaxID();
QString NextFieldNr();

// --- Categories and payees (fMain_categories.cpp) ---
void RemoveEmptyCategories();
void AddBookingCategories();
// 'Main' or 'Main\Sub'; empty for no item.
QString TreeItemPath(const QTreeWidgetItem* Item);
// The item whose path equals Text part by part (ignoring case, never by prefix); the
// first top-level item for an empty Text; nullptr when there is none.
QTreeWidgetItem* FindTreeItem(QTreeWidget* Tree, const QString& Text);

// --- Booking commands and templates (fMain_bookings.cpp) ---
qint64 NextBelegNr();

// --- Split bookings, persons and search (fMain_split.cpp, fMain_persons.cpp, fMain_search.cpp) ---

}  // namespace ledger

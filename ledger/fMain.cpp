/*
 * Sets up the main window and routes its menu items, buttons and grid signals to the handlers
 * through platform::guarded wrappers. It also runs the one-time start-up on the first requested
 * showing and the shut-down when the window closes. The constructor's order matters: widgets, then
 * the grid model, then the connections, then FormCreate. The event filter redoes the column widths
 * when a grid is resized and re-lays out a view button when its style changes.
 */
#include "ledger/fMain.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QShowEvent>

#include "platform/guard.h"
#include "platform/text_fit.h"

namespace ledger {

TFrm_Main::TFrm_Main(QWidget* parent) : QMainWindow(parent) {
    setupUi(this);
    // InitGrid must come before connectCommands. Giving the grid its model replaces its selection
    // model, and the currentRowChanged connection must go to the selection model the grid then
    // keeps.
    InitGrid();
    connectCommands();
    InitEvaluationPage();
    platform::keepTextsWhole(*this);
    for (QToolButton* button : {bnBuchung, bnKat, bnEmpf, bnAusw})
        button->installEventFilter(this);
    for (QWidget* grid : {static_cast<QWidget*>(sgBill), static_cast<QWidget*>(sgKatResult), static_cast<QWidget*>(sgResult)})
        grid->installEventFilter(this);
    // FormCreate runs through platform::guarded, as every bound command below does.
    platform::guarded(this, [this] { FormCreate(); });
}

TFrm_Main::~TFrm_Main() {
    FormClose();
}

// Each handler is wrapped in guardedSlot. Several controls share one handler: sbFind and Suchen1
// both run Suchen1Click, mRechNeu and sbIn both run sbInClick, and MenuItem6 and Info1 both run
// Info1Click.
void TFrm_Main::bind(QAction* action, void (TFrm_Main::*handler)()) {
    connect(action, &QAction::triggered, this, platform::guardedSlot(this, handler));
}

void TFrm_Main::bind(QAbstractButton* button, void (TFrm_Main::*handler)()) {
    connect(button, &QAbstractButton::clicked, this, platform::guardedSlot(this, handler));
}

void TFrm_Main::connectCommands() {
    // Main menu
    bind(MenuItem6, &TFrm_Main::Info1Click);
    bind(Neu1, &TFrm_Main::Neu1Click);
    bind(mnu_Open, &TFrm_Main::mnu_OpenClick);
    bind(Drucken1, &TFrm_Main::sbPrintClick);
    bind(Speichern1, &TFrm_Main::Speichern1Click);
    bind(Speichernunter1, &TFrm_Main::Speichernunter1Click);
    bind(Schliessen1, &TFrm_Main::Schliessen1Click);
    bind(Exportieren1, &TFrm_Main::Exportieren1Click);
    bind(mBeenden, &TFrm_Main::mBeendenClick);
    bind(mRechNeu, &TFrm_Main::sbInClick);
    bind(Bearbeiten1, &TFrm_Main::sbOutClick);
    bind(MenuItem3, &TFrm_Main::bnSplittbuchungClick);
    bind(Bearbeiten2, &TFrm_Main::sbEditClick);
    bind(Lschen1, &TFrm_Main::sbDeleteClick);
    bind(Suchen1, &TFrm_Main::Suchen1Click);
    bind(Umsatzabfrage1, &TFrm_Main::Umsatzabfrage1Click);
    bind(Kategorien1, &TFrm_Main::Kategorien1Click);
    bind(Empfnger1, &TFrm_Main::Empfnger1Click);
    bind(Auswertung1, &TFrm_Main::Auswertung1Click);
    bind(MenuItem1, &TFrm_Main::MenuItem1Click);
    bind(Optionen1, &TFrm_Main::Optionen1Click);
    bind(Inhalt1, &TFrm_Main::Inhalt1Click);
    bind(Info1, &TFrm_Main::Info1Click);
    bind(mnu_InfoPath, &TFrm_Main::mnu_InfoPathClick);

    // Toolbar and the views' buttons
    bind(bnBuchung, &TFrm_Main::bnBuchungClick);
    bind(bnKat, &TFrm_Main::bnKatClick);
    bind(bnEmpf, &TFrm_Main::bnEmpfClick);
    bind(bnAusw, &TFrm_Main::bnAuswClick);
    bind(sbIn, &TFrm_Main::sbInClick);
    bind(sbOut, &TFrm_Main::sbOutClick);
    bind(bnSplittbuchung, &TFrm_Main::bnSplittbuchungClick);
    bind(sbEdit, &TFrm_Main::sbEditClick);
    bind(sbDelete, &TFrm_Main::sbDeleteClick);
    bind(sbPrint, &TFrm_Main::sbPrintClick);
    bind(sbFind, &TFrm_Main::Suchen1Click);
    bind(bnAddMainkat, &TFrm_Main::bnAddMainkatClick);
    bind(bnAddSubKat, &TFrm_Main::bnAddSubKatClick);
    bind(bnKatEdit, &TFrm_Main::bnKatEditClick);
    bind(bnKatDelete, &TFrm_Main::bnKatDeleteClick);
    bind(bnNewEmpf, &TFrm_Main::bnNewEmpfClick);
    bind(bnEditEmpf, &TFrm_Main::bnEditEmpfClick);
    bind(bnDelEmpf, &TFrm_Main::bnDelEmpfClick);

    connect(nbAktion, &QTabWidget::currentChanged, this,
            [this] { platform::guarded(this, [this] { nbAktionPageChanged(); }); });

    // Bookings grid
    connect(sgBill, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        platform::guarded(this, [&] { sgBillCellClick(index.column(), index.row()); });
    });
    // A row reached with the keyboard updates the status text as a click does.
    connect(sgBill->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (current.isValid())
            platform::guarded(this, [&] { sgBillCellClick(current.column(), current.row()); });
    });
    connect(sgBill, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        platform::guarded(this, [&] { sgBillCellDblClick(index.column(), index.row()); });
    });
    connect(sgBill->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { platform::guarded(this, [&] { sgBillHeaderClick(column); }); });
}

void TFrm_Main::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // m_shown makes FormShow run once. A spontaneous show, which the window system sends when it
    // restores the window, never runs it, so FormShow waits for the first show the program itself
    // requests.
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    platform::guarded(this, [this] { FormShow(); });
}

void TFrm_Main::closeEvent(QCloseEvent* event) {
    bool mayClose = true;
    // After the shut-down has already run, no save question is asked again.
    if (!m_shutDown)
        platform::guarded(this, [&] { mayClose = mayLeaveLedger(); });
    if (!mayClose) {
        // Ignoring the event keeps the window open when mayLeaveLedger refuses, for instance when
        // the user cancels the save question.
        event->ignore();
        return;
    }
    // FormClose comes before accept. The destructor calls it as well, and it runs only once.
    FormClose();
    event->accept();
}

bool TFrm_Main::eventFilter(QObject* watched, QEvent* event) {
    // The grids get their new size from the layout after the window's own resize
    // event, so the column widths follow the grids' resizes.
    if (event->type() == QEvent::Resize && (watched == sgBill || watched == sgKatResult || watched == sgResult))
        FormResize();
    // StyleChange is filtered for the four view buttons named in the constructor; only tool
    // buttons are laid out again.
    if (event->type() == QEvent::StyleChange) {
        if (auto* button = qobject_cast<QToolButton*>(watched))
            bnBuchungApplyStyleLookup(button);
    }
    // Every event still passes on to the base filter; nothing is consumed here.
    return QMainWindow::eventFilter(watched, event);
}

void TFrm_Main::mBeendenClick() {
    // close() goes through closeEvent, so quitting from the menu asks about a change held only in
    // memory, just as closing the window does.
    close();
}

}  // namespace ledger

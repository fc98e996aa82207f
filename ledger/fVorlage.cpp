/*
 * Runs the template search dialog. Start asks findTemplateLines for the lines of
 * store::BookingList that match the search text and FindType, keeps them in slFind and resets the
 * private Model to that row count. The model holds no data of its own: each painted cell calls
 * back into sgfindGetValue, which picks the field by the column's header text. OK, a double click
 * and Return on the grid all end in bnToolOKClick, which closes with mrOk only while a row is
 * selected; the opener then reads SelectedLine.
 */
#include "ledger/fVorlage.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

#include "ledger/booking_template_search.h"
#include "ledger/categories.h"
#include "platform/bar_icon.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"

namespace ledger {

namespace {

// The order the grid's columns start in. The model's alignment and sgfindGetValue look columns up
// by these texts, so a header renamed here must be renamed in both of those places too.
const QStringList columnHeaders = {QStringLiteral("Person"), QStringLiteral("Buchungstext"),
                                   QStringLiteral("Kategorie"), QStringLiteral("Empfänger"),
                                   QStringLiteral("Betrag")};

}  // namespace

// Fetches each cell from the dialog when it is painted.
class TF_Vorlage::Model : public QAbstractTableModel {
public:
    explicit Model(TF_Vorlage* dialog) : QAbstractTableModel(dialog), m_dialog(dialog) {}

    // A reset rather than row inserts, because slFind is replaced whole; the view loses its
    // selection with it, so bnStartClick selects row 0 again afterwards.
    void setRows(int rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(columnHeaders.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Only the amount column is right-aligned, and it is found by its header text; any role
        // other than display and alignment yields an empty value.
        if (role == Qt::TextAlignmentRole && columnHeaders.at(index.column()) == QStringLiteral("Betrag"))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        return m_dialog->sgfindGetValue(index.column(), index.row());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return columnHeaders.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    TF_Vorlage* m_dialog;
    int m_rows = 0;
};

TF_Vorlage::TF_Vorlage(QWidget* parent) : platform::Form(parent) {
    setupUi(this);
    setFixedSize(size());
    platform::setBarIcon(*bnToolOK, style()->standardIcon(QStyle::SP_DialogApplyButton));
    platform::setBarIcon(*bnToolESC, style()->standardIcon(QStyle::SP_DialogCancelButton));
    bnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));

    m_model = new Model(this);
    sgfind->setModel(m_model);
    sgfind->horizontalHeader()->setSectionsMovable(true);
    sgfind->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Starting widths, one for each entry of columnHeaders and in the same order; the loop reads
    // exactly as many as there are headers.
    const int widths[] = {100, 180, 167, 119, 126};
    for (int column = 0; column < int(columnHeaders.size()); ++column)
        sgfind->setColumnWidth(column, widths[column]);

    connect(bnStart, &QPushButton::clicked, this, &TF_Vorlage::bnStartClick);
    connect(bnToolOK, &QToolButton::clicked, this, &TF_Vorlage::bnToolOKClick);
    connect(bnToolESC, &QToolButton::clicked, this, &TF_Vorlage::bnToolESCClick);
    connect(bnHelp, &QToolButton::clicked, this, &TF_Vorlage::bnHelpClick);
    connect(sgfind, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { sgfindCellDblClick(index.column(), index.row()); });
    // The filter catches Return on the grid; see eventFilter.
    sgfind->installEventFilter(this);
    // "Übernehmen" takes the row the user sees marked, so it waits for one.
    connect(sgfind->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { bnToolOK->setEnabled(!SelectedLine().isEmpty()); });

    FormCreate();
}

void TF_Vorlage::FormCreate() {
    slFind.clear();
    m_model->setRows(0);
    bnToolOK->setEnabled(false);
}

bool TF_Vorlage::eventFilter(QObject* watched, QEvent* event) {
    // Return on a row takes it, as a double click does; passed on, it would reach the
    // default button "Start" and only search again.
    if (watched == sgfind && event->type() == QEvent::KeyPress) {
        // Enter on the keypad counts as Return. An invalid current index is passed on as -1, which
        // is harmless because the handler ignores the cell.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex current = sgfind->currentIndex();
            sgfindCellDblClick(current.column(), current.row());
            return true;
        }
    }
    return platform::Form::eventFilter(watched, event);
}

void TF_Vorlage::showEvent(QShowEvent* event) {
    platform::Form::showEvent(event);
    FormShow();
}

void TF_Vorlage::FormShow() { edFind->setFocus(); }

void TF_Vorlage::bnStartClick() {
    m_model->setRows(0);
    slFind.clear();
    // With no booking list loaded, the search finds nothing and the grid stays empty.
    if (store::BookingList)
        slFind = findTemplateLines(*store::BookingList, edFind->text(), FindType);
    m_model->setRows(int(slFind.size()));
    if (!slFind.isEmpty())
        sgfind->selectRow(0);
    // This also covers an empty result: then no row is selected and OK stays disabled.
    bnToolOK->setEnabled(!SelectedLine().isEmpty());
}

QString TF_Vorlage::sgfindGetValue(int ACol, int ARow) const {
    // A row outside slFind shows an empty cell rather than reading past the list.
    if (ARow < 0 || ARow >= slFind.size())
        return {};
    const QString& line = slFind.at(ARow);
    // By the header text, so a moved column keeps its contents.
    const QString header = m_model->headerData(ACol, Qt::Horizontal, Qt::DisplayRole).toString();
    if (header == QStringLiteral("Person"))
        return templateField(line, tfPerson);
    if (header == QStringLiteral("Buchungstext"))
        return templateField(line, tfText);
    // The category column shows mainPart of the stored category, not the stored value as it
    // stands.
    if (header == QStringLiteral("Kategorie"))
        return mainPart(templateField(line, tfCategory));
    if (header == QStringLiteral("Empfänger"))
        return templateField(line, tfPayee);
    if (header == QStringLiteral("Betrag"))
        return templateField(line, tfAmount);
    return {};
}

// The cell is ignored, because bnToolOKClick goes by the selected row.
void TF_Vorlage::sgfindCellDblClick(int, int) { bnToolOKClick(); }

void TF_Vorlage::bnToolOKClick() {
    // Without a selected row OK does nothing, so Return on an empty grid neither closes the dialog
    // nor searches again.
    if (!SelectedLine().isEmpty())
        setModalResult(platform::mrOk);
}

void TF_Vorlage::bnToolESCClick() { setModalResult(platform::mrCancel); }

void TF_Vorlage::bnHelpClick() { store::ShowHelp(QStringLiteral("Buchungsvorlage.htm"), this); }

QString TF_Vorlage::SelectedLine() const {
    const QModelIndex current = sgfind->currentIndex();
    // The current index alone is not enough: after a click that deselects a row, that row stays
    // current but unselected, and it is not taken.
    if (!current.isValid() || !sgfind->selectionModel()->isRowSelected(current.row(), {}))
        return {};
    return slFind.value(current.row());
}

}  // namespace ledger

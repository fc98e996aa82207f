/*
 * Searches the loaded ledger and shows the hits. bnStartClick stores the matching record indexes
 * in slFind. SearchResultModel asks sgFindGetValue for each cell's text, date or amount when the
 * grid paints it. The amount column follows the search type in cbSearchType, so a change there
 * resets the model. A click on a row, or Return on it, emits bookingChosen with the record index,
 * and Return in the search field starts a search.
 */
#include "ledger/fSearch.h"

#include <QAbstractTableModel>
#include <QKeyEvent>

#include "ledger/booking_search.h"
#include "platform/formats.h"
#include "platform/guard.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"

namespace ledger {

// The result grid fetches every cell from the window when it paints it.
class SearchResultModel : public QAbstractTableModel {
public:
    explicit SearchResultModel(TF_Search& window) : QAbstractTableModel(&window), m_window(window) {}

    // A flat table: one row per found booking and always three columns. Child indexes have no rows
    // or columns.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_window.slFind.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }

    // Only the display text and the right alignment of the amount column are given. Any other role
    // gets an empty variant.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole)
            return m_window.sgFindGetValue(index.column(), index.row());
        if (role == Qt::TextAlignmentRole && index.column() == TF_Search::scSum)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        static const QString titles[] = {QStringLiteral("Buchungstext"), QStringLiteral("Datum"),
                                         QStringLiteral("Summe")};
        return titles[section];
    }

    // The rows live in slFind and the ledger, not in the model. An empty reset makes the views ask
    // again for the row count and every cell.
    void refresh() {
        beginResetModel();
        endResetModel();
    }

private:
    TF_Search& m_window;
};

// The model gets this window as its QObject parent, so it is destroyed with the window. The combo
// box starts at its second entry.
TF_Search::TF_Search(QWidget* parent) : platform::Form(parent), m_model(new SearchResultModel(*this)) {
    setupUi(this);
    setObjectName(QStringLiteral("F_Search"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    sgFind->setModel(m_model);
    cbSearchType->setCurrentIndex(1);

    auto bind = [this](QPushButton* button, void (TF_Search::*handler)()) {
        connect(button, &QPushButton::clicked, this, platform::guardedSlot(this, handler));
    };
    bind(bnStart, &TF_Search::bnStartClick);
    bind(Button2, &TF_Search::Button2Click);
    bind(bnOK, &TF_Search::bnOKClick);
    bind(bnESC, &TF_Search::bnESCClick);
    connect(sgFind, &QTableView::clicked, this, [this](const QModelIndex& index) { sgFindCellClick(index.row()); });
    // The amount column shows the field of the type chosen now.
    connect(cbSearchType, &QComboBox::currentTextChanged, m_model, &SearchResultModel::refresh);
    edFind->installEventFilter(this);
    sgFind->installEventFilter(this);
    FormCreate();
}

void TF_Search::FormCreate() {
    sgFind->setColumnWidth(sctxt, 449);
    // A stored position is used when there is one. Otherwise the window is centred over its
    // parent's top-level window.
    if (!store::LoadWindowPos(this, objectName()) && parentWidget()) {
        const QWidget* main = parentWidget()->window();
        move(main->geometry().center() - rect().center());
    }
}

void TF_Search::FormShow() {
    edFind->setFocus();
}

void TF_Search::FormResize() {
    // The text column takes the width left after the date and amount columns and a margin of 22
    // pixels. It keeps its width when nothing would remain.
    const int rest = sgFind->width() - (sgFind->columnWidth(scdate) + sgFind->columnWidth(scSum) + 22);
    if (rest > 0)
        sgFind->setColumnWidth(sctxt, rest);
}

void TF_Search::bnStartClick() {
    // A stored amount that is no number stops here; the last results stay as they were.
    const BookingSearchResult result = store::BookingList
                                           ? searchBookings(*store::BookingList, edFind->text(), cbSearchType->currentText())
                                           : BookingSearchResult{};
    // Without a loaded ledger a default result is used, so the list is emptied.
    slFind = result.rows;
    lbResult->setText(QStringLiteral("Gefunden: ") + QString::number(slFind.size()));
    lbSumme->setText(QStringLiteral("Summe: ") + platform::formatCents(result.sumCents));
    m_model->refresh();
}

void TF_Search::Button2Click() {
    edFind->clear();
    slFind.clear();
    m_model->refresh();
}

// Returns an empty string for rows outside slFind, for unknown columns and when no ledger is
// loaded. The amount is read from the field that searchAmountField names for the current search
// type.
QString TF_Search::sgFindGetValue(int ACol, int ARow) const {
    if (ARow < 0 || ARow >= slFind.size() || !store::BookingList)
        return {};
    const qint64 record = slFind.at(ARow);
    switch (ACol) {
    case sctxt:
        return store::BookingList->gfc(QStringLiteral("Buchungstext"), record);
    case scdate:
        return store::BookingList->gfc(QStringLiteral("Datum"), record);
    case scSum:
        return store::BookingList->gfc(searchAmountField(cbSearchType->currentText()), record);
    default:
        return {};
    }
}

// Rows outside the results are ignored, so a click on an empty grid emits nothing.
void TF_Search::sgFindCellClick(int Row) {
    if (slFind.isEmpty() || Row < 0 || Row >= slFind.size())
        return;
    emit bookingChosen(slFind.at(Row));
}

// OK only hides the window, while cancel closes it.
void TF_Search::bnOKClick() {
    hide();
}

void TF_Search::bnESCClick() {
    close();
}

void TF_Search::showEvent(QShowEvent* event) {
    platform::Form::showEvent(event);
    FormShow();
}

void TF_Search::resizeEvent(QResizeEvent* event) {
    platform::Form::resizeEvent(event);
    FormResize();
}

bool TF_Search::eventFilter(QObject* watched, QEvent* event) {
    // Return in the search field starts the search on key release, and the event still passes on
    // to the base filter.
    if (watched == edFind && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            platform::guarded(this, [this] { bnStartClick(); });
    }
    // Return on a result does what a click on it does, and presses no button of the window.
    if (watched == sgFind && event->type() == QEvent::KeyPress && sgFind->currentIndex().isValid()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            sgFindCellClick(sgFind->currentIndex().row());
            return true;
        }
    }
    return platform::Form::eventFilter(watched, event);
}

}  // namespace ledger

/*
 * Holds a run's lines together with the ledger and the change count it had at show time, and
 * builds every cell from the ledger through output::resultLine when asked. While the open ledger
 * is another one, or its count has moved on, cells stay empty and reportChangedLedger emits
 * ledgerChanged once per new open-ledger count, remembered in m_changeReported.
 */
#include "ledger/evaluation_result_model.h"

#include "platform/bidi_isolate.h"
#include "store/data.h"

namespace ledger {

namespace {

const QStringList& columnTitles() {
    static const QStringList titles = {
        QStringLiteral("Beleg"),     QStringLiteral("Datum"), QStringLiteral("Person"), QStringLiteral("Buchungstext"),
        QStringLiteral("Kategorie"), QStringLiteral("Summe"), QStringLiteral("Link"),
    };
    return titles;
}

}  // namespace

EvaluationResultModel::EvaluationResultModel(QObject* parent) : QAbstractTableModel(parent) {}

void EvaluationResultModel::show(std::shared_ptr<const output::EvaluationResult> result,
                                 const store::TcsvList* ledger) {
    const quint64 changeCount = ledger ? ledger->changeCount() : 0;
    // The same result on the same unchanged ledger skips the reset, so the view keeps its current
    // row and scroll.
    if (result == m_result && ledger == m_ledger && changeCount == m_changeCount)
        return;
    beginResetModel();
    m_result = std::move(result);
    m_ledger = ledger;
    m_changeCount = changeCount;
    // The run's own count counts as already reported, so the first signal comes only with a later
    // change.
    m_changeReported = changeCount;
    endResetModel();
}

bool EvaluationResultModel::ledgerAsRun() const {
    // The run is still valid only while its ledger is the open BookingList and that ledger's
    // change count is unchanged.
    return m_ledger && store::BookingList.get() == m_ledger && m_ledger->changeCount() == m_changeCount;
}

void EvaluationResultModel::reportChangedLedger() const {
    if (ledgerAsRun())
        return;
    // Change counts are unique over all ledgers, so one names the open ledger's state.
    const quint64 openChangeCount = store::BookingList ? store::BookingList->changeCount() : 0;
    // data calls this for every painted cell; this check keeps a single change from emitting once
    // per cell.
    if (openChangeCount == m_changeReported)
        return;
    m_changeReported = openChangeCount;
    emit ledgerChanged();
}

int EvaluationResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_result ? 0 : int(m_result->lines.size());
}

int EvaluationResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString EvaluationResultModel::cellText(const output::ResultLine& line, int column) const {
    switch (column) {
    case Beleg:
        return line.beleg;
    case Datum:
        return line.datum;
    case Person:
        // Person, text and category are passed through platform::isolated, while the other columns
        // are shown as resultLine gives them.
        return platform::isolated(line.person);
    case Text:
        return platform::isolated(line.text);
    case Category:
        return platform::isolated(line.category);
    case Amount:
        return line.amount;
    default:
        return line.link;
    }
}

QVariant EvaluationResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Alignment is answered even when the ledger has changed, since it does not depend on the
    // rows.
    if (role == Qt::TextAlignmentRole && (index.column() == Amount || index.column() == Link))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (!ledgerAsRun()) {
        reportChangedLedger();
        return QString();
    }
    // Each cell rebuilds its line from the stored entry, so a change in the ledger's rows would
    // change what the cell shows.
    return cellText(output::resultLine(*m_ledger, m_result->lines[size_t(index.row())]), index.column());
}

QVariant EvaluationResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and other roles are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return columnTitles().at(section);
}

}  // namespace ledger

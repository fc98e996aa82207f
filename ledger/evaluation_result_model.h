#pragma once
// The model behind the evaluation's result list: it holds the run's lines (a ledger
// row, a split part and an amount each) and reads every other cell from the ledger
// when the view paints it.

#include <QAbstractTableModel>
#include <QStringList>
#include <memory>

#include "output/evaluation.h"

namespace ledger {

class EvaluationResultModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Beleg, Datum, Person, Text, Category, Amount, Link, ColumnCount };

    explicit EvaluationResultModel(QObject* parent);

    // The lines of a run on `ledger` take the place of those shown. Once the ledger's
    // rows change the cells stay empty until the next run: they would name other rows.
    // The result shown again on the unchanged ledger keeps the view's row and scroll.
    void show(std::shared_ptr<const output::EvaluationResult> result, const store::TcsvList* ledger);

    // Sends ledgerChanged when the open ledger or its rows are no longer those of the
    // run shown, once per change of the ledger.
    void reportChangedLedger() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The open ledger is no longer the one the shown run read: the list wants a new run.
    // Also sent when a cell is asked for.
    void ledgerChanged() const;

private:
    bool ledgerAsRun() const;
    QString cellText(const output::ResultLine& line, int column) const;

    std::shared_ptr<const output::EvaluationResult> m_result;
    const store::TcsvList* m_ledger = nullptr;
    quint64 m_changeCount = 0;
    mutable quint64 m_changeReported = 0;
};

}  // namespace ledger

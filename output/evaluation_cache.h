#pragma once
// Runs of the evaluation that remember their last result: a run on an unchanged ledger
// with the same query and entries costs nothing, and the ledger's dates are read once
// per change of its rows, not once per run.

#include <memory>
#include <optional>

#include "output/evaluation.h"

namespace output {

class EvaluationCache {
public:
    struct Run {
        std::shared_ptr<const EvaluationResult> result;
        bool repeated;  // the result of the run before, nothing was worked out
    };
    // As runEvaluation. When memory runs out, the entries and what the cache holds stay
    // as they were.
    Run run(const store::TcsvList& ledger, CategoryEntries& entries, const EvaluationQuery& query);

private:
    // What a result depends on besides the rows.
    struct Inputs {
        EvaluationQuery query;
        CategoryEntries entries;  // compared by names and active flags; amounts as summed
        bool operator==(const Inputs& other) const;
    };
    const store::TcsvList* m_ledger = nullptr;
    quint64 m_changeCount = 0;
    QDate m_today;
    std::unique_ptr<LedgerDateOrder> m_order;
    std::optional<Inputs> m_lastInputs;
    std::shared_ptr<const EvaluationResult> m_lastResult;
};

}  // namespace output

/*
 * Keeps the last LedgerDateOrder, the last inputs and their result. run rebuilds the date order
 * when the ledger object, its change count or today differs, and then drops the last result. With
 * an equal query and entries it hands back the stored result and sums; otherwise it evaluates a
 * copy of the entries.
 */
#include "output/evaluation_cache.h"

#include <algorithm>

namespace output {

namespace {

bool sameQuery(const EvaluationQuery& a, const EvaluationQuery& b) {
    return a.period.first == b.period.first && a.period.last == b.period.last && a.person == b.person &&
           a.categoryMode == b.categoryMode && a.income == b.income && a.personNames == b.personNames &&
           a.today == b.today;
}

bool sameEntries(const CategoryEntries& a, const CategoryEntries& b) {
    // Lists of different length are unequal; amounts are not compared because run fills them in.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const CategoryEntry& x, const CategoryEntry& y) {
        return x.name == y.name && x.active == y.active;
    });
}

}  // namespace

bool EvaluationCache::Inputs::operator==(const Inputs& other) const {
    return sameQuery(query, other.query) && sameEntries(entries, other.entries);
}

EvaluationCache::Run EvaluationCache::run(const store::TcsvList& ledger, CategoryEntries& entries,
                                          const EvaluationQuery& query) {
    const bool rowsAsBefore = m_order && m_ledger == &ledger && m_changeCount == ledger.changeCount();
    if (!rowsAsBefore || m_today != query.today) {
        m_order = std::make_unique<LedgerDateOrder>(ledger, query.today);
        m_ledger = &ledger;
        m_changeCount = ledger.changeCount();
        m_today = query.today;
        // The old result was worked out on other rows or another today, so it must not be handed
        // back.
        m_lastInputs.reset();
    }
    Inputs inputs{query, entries};
    // An empty optional never compares equal, so the first run always works the result out.
    if (m_lastInputs == inputs) {
        entries = m_lastInputs->entries;
        return {m_lastResult, true};
    }
    // Summing into a copy means a failure inside runEvaluation leaves both the caller's entries
    // and the cache as they were.
    CategoryEntries summed = entries;
    auto result = std::make_shared<const EvaluationResult>(runEvaluation(ledger, *m_order, summed, query));
    inputs.entries = summed;
    m_lastInputs = std::move(inputs);
    m_lastResult = std::move(result);
    entries = std::move(summed);
    return {m_lastResult, false};
}

}  // namespace output

#pragma once
// A ledger in the shared state for the printing tests: bookings with the given
// dates, shown in ledger order (RowIndex row i points at record i).

#include <QDateTime>
#include <QStringList>
#include <vector>

#include "store/data.h"
#include "tests/ledger/ledger_rows.h"

namespace testing_print {

inline QStringList datesFrom(int day, int count, int month = 3) {
    QStringList dates;
    for (int i = 0; i < count; ++i)
        dates << QDate(2024, month, 1).addDays(day - 1 + i).toString(QStringLiteral("dd.MM.yyyy"));
    return dates;
}

// BookingList := one booking per date ("Beleg" numbered from 1, text "Text <n>").
inline void setLedger(const QStringList& dates) {
    store::BookingList = testing_ledger::emptyLedger();
    store::RowIndex.clear();
    for (int i = 0; i < dates.size(); ++i) {
        const QString n = QString::number(i + 1);
        testing_ledger::addRecord(*store::BookingList, {{QStringLiteral("Beleg"), n},
                                                        {QStringLiteral("Datum"), dates.at(i)},
                                                        {QStringLiteral("Buchungstext"), QStringLiteral("Text ") + n},
                                                        {QStringLiteral("Aus"), QStringLiteral("12,50")},
                                                        {QStringLiteral("Bestand"), QStringLiteral("1000,00")}});
        store::RowIndex.entries.push_back({i});
    }
    store::DownSort = true;
}

struct AmountRow {
    QString text, in, out, balance;
};

// BookingList := one booking on 15.03.2024 per row, with these texts and amounts.
inline void setLedgerWithAmounts(const std::vector<AmountRow>& rows) {
    store::BookingList = testing_ledger::emptyLedger();
    store::RowIndex.clear();
    for (const AmountRow& row : rows) {
        testing_ledger::addRecord(*store::BookingList, {{QStringLiteral("Datum"), QStringLiteral("15.03.2024")},
                                                        {QStringLiteral("Buchungstext"), row.text},
                                                        {QStringLiteral("Ein"), row.in},
                                                        {QStringLiteral("Aus"), row.out},
                                                        {QStringLiteral("Bestand"), row.balance}});
        store::RowIndex.entries.push_back({qint64(store::RowIndex.entries.size())});
    }
    store::DownSort = true;
}

inline void setPeriod(const QDate& from, const QDate& to) {
    store::PrintFromDate = QDateTime(from, QTime(0, 0));
    store::PrintToDate = QDateTime(to, QTime(0, 0));
}

}  // namespace testing_print

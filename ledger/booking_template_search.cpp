/*
 * Turns the ledger rows a BookingMatcher finds into template lines of five fields joined by
 * TemplateSeparator, which templateField reads back. An ordinary booking gives one line from its
 * own fields, and a split booking gives one line per part parsed from "Splittbuchung".
 * bookingTextRest separately completes a typed booking text from the first row that begins with
 * it.
 */
#include "ledger/booking_template_search.h"

#include "ledger/booking_match.h"
#include "ledger/split_parts.h"
#include "platform/collation.h"
#include "platform/sanitize.h"
#include "store/qk_csv.h"

namespace ledger {

namespace {

// The separator is replaced inside each value, so no value can add a field; the line then always
// holds the five fields templateField counts.
QString makeLine(const QStringList& values) {
    QStringList clean;
    for (const QString& value : values)
        clean << platform::replaceChars(value, QString(TemplateSeparator));
    return clean.join(TemplateSeparator);
}

}  // namespace

QStringList findTemplateLines(const store::TcsvList& list, const QString& searchText, const QString& findType) {
    QStringList lines;
    const BookingMatcher matcher(list, searchText);

    // Any findType other than "Einnahme" reads the "Aus" field for ordinary bookings.
    const bool income = findType == QStringLiteral("Einnahme");
    for (qint64 row = 0; row < list.DataList.size(); ++row) {
        if (!matcher.matches(row))
            continue;
        const auto field = [&](const QString& name) { return list.gfc(name, row); };

        if (field(QStringLiteral("Kategorie")) != SplitCategory) {
            const QString amount = field(income ? QStringLiteral("Ein") : QStringLiteral("Aus"));
            if (!amount.isEmpty())
                lines << makeLine({field(QStringLiteral("Person")), field(QStringLiteral("Buchungstext")),
                                   field(QStringLiteral("Kategorie")), field(QStringLiteral("Empfänger")), amount});
            continue;
        }
        // A split booking gives lines only for "Ausgabe", and only when it holds an outgoing
        // amount; its parts share the booking's payee.
        if (findType != QStringLiteral("Ausgabe") || field(QStringLiteral("Aus")).isEmpty())
            continue;
        const QString payee = field(QStringLiteral("Empfänger"));
        for (const SplitPart& part : parseSplitParts(field(QStringLiteral("Splittbuchung"))))
            lines << makeLine({part.person, part.text, part.category, payee, part.amount});
    }
    return lines;
}

QString bookingTextRest(const store::TcsvList& list, const QString& typed) {
    const QString prefix = platform::lowerText(typed);
    // Rows are tried in stored order, and the first match ends the search.
    for (qint64 row = 0; row < list.DataList.size(); ++row) {
        const QString text = list.gfc(QStringLiteral("Buchungstext"), row);
        if (!platform::lowerText(text).startsWith(prefix))
            continue;
        // Lower case may change a text's length ("İ"): the rest starts after the shortest
        // beginning that matches the typed text.
        qsizetype matched = 0;
        while (matched < text.size() && platform::lowerText(text.left(matched)).size() < prefix.size())
            ++matched;
        return text.mid(matched);
    }
    return {};
}

QString templateField(const QString& line, TemplateField field) {
    // The enum counts from 1 and section from 0, so tfAmount (5) reads section 4.
    return line.section(TemplateSeparator, field - 1, field - 1);
}

}  // namespace ledger

/*
 * Builds the opening-balance booking line and picks its ID, and adds a field definition a list
 * lacks, both to its parsed definitions and to the header lines written back with the file.
 */
#include "ledger/ledger_file_setup.h"

#include <algorithm>
#include <limits>

#include "platform/collation.h"
#include "platform/formats.h"
#include "store/qk_csv.h"

namespace ledger {

namespace {

const QString OpeningText = QStringLiteral(
    "Dies Bearbeiten, um den Anfangsbestand festzulegen. Rechnen Sie Ihr Bargeld und ggfls. "
    "den Bestand Ihres Girokontos zusammen. Ist der Bestand negativ, wählen Sie \"Ausgabe\" "
    "als Buchungstyp.");

// Names compare through platform::sameText, so a field spelled in other case counts as already
// defined.
bool isDefined(const store::TcsvList& list, const QString& field)
{
    return std::any_of(list.Fieldlist.cbegin(), list.Fieldlist.cend(),
                       [&](const auto& definition) { return platform::sameText(definition->Feldname, field); });
}

// The header keeps definitions after "@csv-fielddef" up to the next "@csv" line.
void insertDefinitionLine(QStringList& header, const QString& line)
{
    // Without an "@csv-fielddef" marker no header line is inserted, while addFieldDefinition still
    // adds the definition in memory.
    const qsizetype marker = header.indexOf(QStringLiteral("@csv-fielddef"));
    if (marker < 0)
        return;
    qsizetype position = marker + 1;
    // Skips past the existing definitions. For example, a header [@csv-fielddef, a, b, @csv-data]
    // gets the line at index 3; with no "@csv" line following, it goes at the end.
    while (position < header.size() && !header.at(position).startsWith(u"@csv"))
        ++position;
    header.insert(position, line);
}

}  // namespace

QString openingBookingLine(const store::TcsvList& list, qint64 id, const QDate& today)
{
    QString line;
    store::AddField(list, line, QStringLiteral("ID"), QString::number(id));
    store::AddField(list, line, QStringLiteral("Datum"), platform::formatDate(today));
    store::AddField(list, line, QStringLiteral("Bestand"), QStringLiteral("0"));
    store::AddField(list, line, QStringLiteral("Empfänger"), QStringLiteral("Selbst"));
    store::AddField(list, line, QStringLiteral("Beleg"), QStringLiteral("1"));
    store::AddField(list, line, QStringLiteral("Buchungstext"), OpeningText);
    store::AddField(list, line, QStringLiteral("Kategorie"), QStringLiteral("Anfangsbestand"));
    store::AddField(list, line, QStringLiteral("Ein"), QStringLiteral("0"));
    return line;
}

qint64 openingBookingId(qint64 maxId)
{
    // At the qint64 maximum no larger ID exists, so the maximum itself is returned instead of
    // overflowing.
    return maxId < std::numeric_limits<qint64>::max() ? maxId + 1 : maxId;
}

QString nextFieldNumber(const store::TcsvList& list)
{
    qint64 highest = 0;
    for (const auto& definition : list.Fieldlist) {
        // An unparsable number counts 0, and numbers above the qint32 range are skipped, so
        // highest + 1 cannot overflow. For example, definitions 1, 7 and 3000000000 give "8", and
        // an empty list gives "1".
        const qint64 number = platform::parseInt64(definition->Nr).value_or(0);
        if (number <= std::numeric_limits<qint32>::max())
            highest = std::max(highest, number);
    }
    return QString::number(highest + 1);
}

bool addFieldDefinition(store::TcsvList& list, const QString& field)
{
    if (field.isEmpty() || isDefined(list, field))
        return false;
    // The name is cleaned through cleanFieldValue and joined as Feldname, tr2, name, tr1, Nr, tr2,
    // number, using the list's own separators.
    const QString line = QStringLiteral("Feldname") + list.tr2 + store::cleanFieldValue(field) + list.tr1
                         + QStringLiteral("Nr") + list.tr2 + nextFieldNumber(list);
    list.AddFieldDef(line);
    insertDefinitionLine(list.OrgList, line);
    return true;
}

}  // namespace ledger

#pragma once
// The ledger state shared by every window for the whole run.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

#include "store/qk_csv.h"
#include "store/row_index.h"
#include "store/sorted_text_list.h"

namespace store {

enum class TPrintType { Buchungsliste, PrintPic };

extern std::unique_ptr<TcsvList> BookingList;
extern QString CurrentFileName;
extern QString StdFieldNames;
extern TRowIndex RowIndex;
extern QString SortField;
extern bool DownSort;
extern SortedTextList CategoryList;
extern QStringList PayeeList;
extern QString PersonNames;
extern QString LastPerson;
extern QString ChosenCategories;
extern QString CurrencySymbol;
extern qint64 MaxID;
extern qint64 CurrentBalance;  // in cents
extern QDateTime DefaultBookingDate;
extern QString EditedRecordLine;
extern TPrintType PrintType;
inline const QString PaperName = QStringLiteral("DIN A4");
extern QDateTime PrintFromDate;
extern QDateTime PrintToDate;
extern bool ShowEmpf;
extern bool ShowChartDataList;
extern bool FirstPageChange;
extern bool RestoreLastLine;
extern int LastLine;
extern int LastTopLine;
extern QString StyleFile;
// The printer that printing uses, as the main window chose it; empty: the first one.
extern QString ActivePrinter;
// BookingList holds a change that the open ledger's file lacks: its last save failed or
// was refused. SaveData sets and clears it; opening, starting or closing a ledger clears it.
extern bool ChangesOnlyInMemory;

// The RowIndex position that grid row `Row` shows, by the sort direction.
qint64 MapRow(qint64 Row);

// Sets the start values and creates the data and .config folders (after initTools).
void initData();

// Writes BookingList to fileName. Something other than a regular file there is refused
// unopened. When another program changed the file since this one last read or wrote it,
// asks first ("Nein" is the default); "Nein" writes nothing and says so. An empty name
// fails at once; a failed write is retried once after 2 s. Reports a failure to the user
// with a German sentence and its reason. True only when the file was written. Keeps
// ChangesOnlyInMemory: cleared by a write, set when the open ledger's own file (under
// any of its names) was not written.
bool SaveData(const QString& fileName, QWidget* parent = nullptr);

}  // namespace store

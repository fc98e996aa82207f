#pragma once
// The printed booking list: which rows of the bookings grid fall into the print
// period, how they spread over A4 landscape sheets, and how one sheet is drawn.
// Everything is in sheet pixels (ten to the millimetre); the caller scales.

#include <QDate>
#include <QString>
#include <vector>

class QFont;
class QFontMetricsF;
class QPainter;

namespace output {

inline constexpr int SheetWidth = 2970;
inline constexpr int SheetHeight = 2100;

// Font size of the columns and the unit of the vertical steps: 38 on "DIN A4", else 33.
int ListRowHeight(const QString& paperName);
// The most rows a page may hold before the fill limit is even looked at.
int RowsPerPage(int rowHeight);

// Text shortened from the end until it fits MaxWidth together with "..."; the empty
// text when not even "..." fits.
QString FitText(const QString& Text, double MaxWidth, const QFontMetricsF& metrics);

// Lays out the bookings grid's rows (BookingList, RowIndex in MapRow order) whose
// "Datum" lies in PrintFromDate..PrintToDate. A "Datum" that is not a date throws
// platform::ConversionError from countPages().
class BookingListLayout {
public:
    BookingListLayout();

    // The counting pass: finds the first grid row of every page. Returns the page
    // count, at least 1 (an empty period still gives a page with titles and frame).
    int countPages();
    int pageCount() const { return int(m_pageFirstRows.size()); }

    // Grid rows (0-based) placed on page (1-based, from the last counting pass).
    std::vector<qint64> rowsOfPage(int page) const;
    // Draws the whole sheet of page on painter in sheet pixels; stamp ends the title.
    void drawPage(QPainter& painter, int page, const QString& stamp) const;

private:
    struct Placement {
        qint64 gridRow;
        int y;
    };
    // Lays out one page starting at grid row first; returns the rows placed and sets
    // next to the grid row where the following page begins.
    std::vector<Placement> layOutPage(qint64 first, qint64& next) const;

    int m_rowHeight;
    QDate m_today;  // read once per counting pass; completes dates without a year
    std::vector<qint64> m_pageFirstRows;
};

}  // namespace output

#include "output/booking_list_layout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "output/evaluation_date_order.h"
#include "platform/bidi_isolate.h"
#include "platform/formats.h"
#include "platform/interaction.h"
#include "store/data.h"

namespace output {

namespace {

constexpr int LeftEdge = 100;
constexpr int RightEdge = SheetWidth - 15;
constexpr int TitleY = 100;
constexpr int TitleFontSize = 38;
constexpr int TitleLineY = TitleY + 2 * TitleFontSize;
constexpr int FrameBottom = SheetHeight - 100;
constexpr int PageNumberY = 2020;
constexpr int FillLimit = SheetHeight - 200;
constexpr int CellPadding = 3;

struct Column {
    const char* title;  // also the booking field the column shows
    int width;
    bool amount;  // right-aligned
};

constexpr std::array<Column, 9> Columns = {{
    {"Beleg", 130, false},
    {"Datum", 200, false},
    {"Person", 150, false},
    {"Buchungstext", 600, false},
    {"Kategorie", 500, false},
    {"Empfänger", 500, false},
    {"Ein", 160, true},
    {"Aus", 160, true},
    {"Bestand", 160, true},
}};

QString columnTitle(const Column& column) { return QString::fromUtf8(column.title); }

std::array<int, Columns.size()> columnStarts() {
    std::array<int, Columns.size()> starts{};
    int x = LeftEdge;
    for (size_t k = 0; k < Columns.size(); ++k) {
        starts[k] = x;
        x += Columns[k].width;
    }
    return starts;
}

QFont sheetFont(int size) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(size);
    // Unhinted, so that widths are the same on the preview bitmap and on paper.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

qint64 gridRowCount() { return store::BookingList ? store::RowIndex.count() : 0; }

qint64 recordOfGridRow(qint64 gridRow) { return store::RowIndex.rowAt(store::MapRow(gridRow)); }

// Text on one line, vertically centred in a box of boxHeight from (x, y).
void drawTextAt(QPainter& painter, int x, int y, int boxHeight, const QString& text) {
    const double width = std::round(QFontMetricsF(painter.font()).horizontalAdvance(text));
    painter.drawText(QRectF(x, y, width, boxHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
}

void drawTextRightAligned(QPainter& painter, const QRectF& box, const QString& text) {
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
}

// The size in which amount fits room: the row's size (measured by rowMetrics), or the
// largest smaller one. An amount is never cut: "12345,..." would print a wrong number.
int amountFontSize(const QString& amount, double room, int rowSize, const QFontMetricsF& rowMetrics) {
    const double width = rowMetrics.horizontalAdvance(amount);
    if (width <= room)
        return rowSize;
    // Unhinted widths grow almost in step with the size: start near the answer.
    int size = std::max(1, int(rowSize * room / width));
    while (size > 1 && QFontMetricsF(sheetFont(size)).horizontalAdvance(amount) > room)
        --size;
    return size;
}

void drawHorizontalLine(QPainter& painter, int y) { painter.drawLine(LeftEdge, y, RightEdge, y); }

}  // namespace

int ListRowHeight(const QString& paperName) { return paperName == QLatin1String("DIN A4") ? 38 : 33; }

int RowsPerPage(int rowHeight) { return (SheetHeight - 110 - 6 * rowHeight) / rowHeight; }

QString FitText(const QString& Text, double MaxWidth, const QFontMetricsF& metrics) {
    if (Text.isEmpty() || metrics.horizontalAdvance(Text) <= MaxWidth)
        return Text;
    const QString dots = QStringLiteral("...");
    if (metrics.horizontalAdvance(dots) > MaxWidth)
        return {};
    // The longest shortened text that fits with "..."; widths grow with the length.
    qsizetype low = 0;
    qsizetype high = Text.size() - 1;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(Text.left(mid) + dots) <= MaxWidth)
            low = mid;
        else
            high = mid - 1;
    }
    if (low > 0 && Text.at(low - 1).isHighSurrogate())
        --low;  // never half a character
    return Text.left(low) + dots;
}

BookingListLayout::BookingListLayout() : m_rowHeight(ListRowHeight(store::PaperName)) {}

std::vector<BookingListLayout::Placement> BookingListLayout::layOutPage(qint64 first, qint64& next) const {
    static const QString datum = QStringLiteral("Datum");
    const qint64 rowCount = gridRowCount();
    const qint64 fromDay = store::PrintFromDate.date().toJulianDay();
    const qint64 toDay = store::PrintToDate.date().toJulianDay();
    const int rowsPerPage = RowsPerPage(m_rowHeight);
    std::vector<Placement> placed;
    int y = TitleLineY + 3 * m_rowHeight;
    qint64 r = first;
    // Rows outside the period are passed over without leaving a gap.
    do {
        if (r >= rowCount)
            break;
        const qint64 record = recordOfGridRow(r);
        const std::optional<qint32> stored = bookingDay(*store::BookingList, record, m_today);
        // A text that is no date stops the layout with the conversion's error.
        const qint64 day = stored ? *stored
                                  : platform::dateFromText(store::BookingList->gfcView(datum, record), m_today).toJulianDay();
        if (day >= fromDay && day <= toDay) {
            placed.push_back({r, y});
            y += m_rowHeight + m_rowHeight / 2;
        }
        ++r;
    } while (y <= FillLimit && qsizetype(placed.size()) < rowsPerPage);
    next = r;
    return placed;
}

int BookingListLayout::countPages() {
    m_today = platform::ui().today();
    m_pageFirstRows.clear();
    const qint64 rowCount = gridRowCount();
    qint64 row = 0;
    do {
        const qint64 start = row;
        const std::vector<Placement> placed = layOutPage(start, row);
        // A page is drawn from its first placed row: the rows before it were passed over
        // without a gap, and the count has shown that their dates are dates.
        m_pageFirstRows.push_back(placed.empty() ? start : placed.front().gridRow);
    } while (row < rowCount);
    return pageCount();
}

std::vector<qint64> BookingListLayout::rowsOfPage(int page) const {
    std::vector<qint64> rows;
    if (page < 1 || page > pageCount())
        return rows;
    qint64 next = 0;
    for (const Placement& placement : layOutPage(m_pageFirstRows[size_t(page - 1)], next))
        rows.push_back(placement.gridRow);
    return rows;
}

void BookingListLayout::drawPage(QPainter& painter, int page, const QString& stamp) const {
    const int h = m_rowHeight;
    const auto starts = columnStarts();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, SheetWidth, SheetHeight), Qt::white);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);

    painter.setFont(sheetFont(TitleFontSize));
    drawTextAt(painter, LeftEdge, TitleY, h, QStringLiteral("Buchungsliste, ") + stamp);
    drawHorizontalLine(painter, TitleLineY);

    int y = TitleLineY + h;
    painter.setFont(sheetFont(h));
    for (size_t k = 0; k < Columns.size(); ++k)
        drawTextAt(painter, starts[k] + CellPadding, y, h, columnTitle(Columns[k]));
    y += h;
    drawHorizontalLine(painter, y);

    std::vector<Placement> placed;
    if (page >= 1 && page <= pageCount()) {
        qint64 next = 0;
        placed = layOutPage(m_pageFirstRows[size_t(page - 1)], next);
    }
    const QFontMetricsF metrics(painter.font());
    const qint64 rowCount = gridRowCount();
    for (const Placement& placement : placed) {
        const qint64 record = recordOfGridRow(placement.gridRow);
        for (size_t k = 0; k < Columns.size(); ++k) {
            const Column& column = Columns[k];
            const QString stored = store::BookingList->gfc(columnTitle(column), record);
            if (column.amount) {
                // The amount stays inside its box, clear of the column line on its left.
                const QRectF box(starts[k] + CellPadding, placement.y, column.width - 9, h);
                const int size = amountFontSize(stored, box.width(), h, metrics);
                if (size != h)
                    painter.setFont(sheetFont(size));
                drawTextRightAligned(painter, box, stored);
                if (size != h)
                    painter.setFont(sheetFont(h));
            } else {
                drawTextAt(painter, starts[k] + CellPadding, placement.y, h,
                           platform::isolated(FitText(stored, column.width - 6, metrics)));
            }
        }
        // No separator under the last row of the whole list.
        if (placement.gridRow + 1 < rowCount)
            drawHorizontalLine(painter, placement.y + h + 2);
    }

    for (const int x : starts)
        painter.drawLine(x, TitleLineY, x, FrameBottom);
    painter.drawLine(RightEdge, TitleLineY, RightEdge, FrameBottom);
    drawHorizontalLine(painter, FrameBottom);
    drawTextAt(painter, LeftEdge, PageNumberY, h, QStringLiteral("Seite %1").arg(page));
    painter.restore();
}

}  // namespace output

/*
 * Shows label and value rows as a bar chart. setDataList fills the sgData grid, and the chart only
 * changes when UpdateChart runs. UpdateChart parses the values, derives the axis with chartAxis
 * and hands the bars from layoutBars to rtChartOuter, then sets the grid pitch and places the tick
 * labels. Resizing the chart area or toggling the list rebuilds the chart. Copying, saving and
 * printing all take their picture through rtChartOuter->pictureOf, which leaves out the focus
 * frame.
 */
#include "output/FrameBarChart.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPrinter>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableWidgetItem>
#include <algorithm>
#include <cmath>

#include "platform/guard.h"
#include "platform/text_file.h"

namespace output {

void TFrBarChart::copyPicture(QWidget* shown) {
    // Without a clipboard nothing is copied. shown is either the chart area alone or rtOuter,
    // which also holds the data list.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(rtChartOuter->pictureOf(shown));
}

TFrBarChart::TFrBarChart(QWidget* parent) : QWidget(parent) {
    setupUi(this);
    // The label at index k-1 belongs to tick k; all stay hidden until placeTickLabels has
    // positioned them.
    m_tickLabels = {Text_1, Text_2, Text_3, Text_4, Text_5, Text_6,
                    Text_7, Text_8, Text_9, Text_10, Text_11, Text_12};
    for (QLabel* label : m_tickLabels)
        label->hide();
    // Bars are laid out in rtInner's coordinates, so the area must know which child is the plot.
    rtChartOuter->setPlot(rtInner);
    // toggled fires only on a change, so the starting visibility has to be copied from the box
    // here.
    sgData->setVisible(cbShowDatalist->isChecked());
    // The values always show in full; the labels take what the narrow list leaves.
    sgData->horizontalHeader()->setSectionResizeMode(scTxt, QHeaderView::Stretch);
    sgData->horizontalHeader()->setSectionResizeMode(scVal, QHeaderView::ResizeToContents);

    PopCopy = new QMenu(this);
    PopCopy->addAction(mnuCopyBitmapToClipboard);
    PopCopy->addAction(mnuCopyImgAndValue);

    // Through guardedSlot: memory that runs out while the chart is drawn or copied ends
    // in the error box, not the program.
    connect(cbShowDatalist, &QCheckBox::toggled, this,
            platform::guardedSlot(this, &TFrBarChart::cbShowDatalistChange));
    // Bar widths and heights depend on rtInner's size, so every resize of the area recomputes
    // them.
    connect(rtChartOuter, &BarChartArea::resized, this, platform::guardedSlot(this, &TFrBarChart::rtChartOuterResized));
    connect(rtChartOuter, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopCopy->popup(rtChartOuter->mapToGlobal(pos)); });
    connect(mnuCopyBitmapToClipboard, &QAction::triggered, this,
            platform::guardedSlot(this, &TFrBarChart::CopyBitmapToClipboard));
    connect(mnuCopyImgAndValue, &QAction::triggered, this,
            platform::guardedSlot(this, &TFrBarChart::mnuCopyImgAndValueClick));
}

void TFrBarChart::setDataList(const std::vector<std::pair<QString, QString>>& rows) {
    // The row count is set first, so rows from an earlier list beyond the new count are dropped;
    // the table takes ownership of each new item.
    sgData->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        sgData->setItem(r, scTxt, new QTableWidgetItem(rows[size_t(r)].first));
        auto* value = new QTableWidgetItem(rows[size_t(r)].second);
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sgData->setItem(r, scVal, value);
    }
}

QString TFrBarChart::cellText(int row, int column) const {
    const QTableWidgetItem* item = sgData->item(row, column);
    return item ? item->text() : QString();
}

void TFrBarChart::UpdateChart() {
    // Cleared first, so an empty grid leaves no bars from the previous data.
    rtChartOuter->setBars({});
    const int n = sgData->rowCount();
    if (n == 0)
        return;
    std::vector<std::pair<QString, float>> rows;
    rows.reserve(size_t(n));
    // Starting at 0 means negative values never raise the axis; when every value is 0 or below,
    // chartAxis falls back to 1.
    float largest = 0;
    for (int r = 0; r < n; ++r) {
        const float value = chartValue(cellText(r, scVal));
        largest = std::max(largest, value);
        rows.emplace_back(cellText(r, scTxt), value);
    }
    const ChartAxis axis = chartAxis(largest);
    rtChartOuter->setBars(layoutBars(rows, axis, QSizeF(rtInner->size()), RandomColor));
    // The pitch is the pixel height of one step, so horizontal grid lines meet the tick labels.
    rtChartOuter->setGridPitch(chartHeight(axis, rtInner->height(), axis.step));
    placeTickLabels(axis);
}

// Each tick label stands centred on the height that its value has in the bars' scale.
void TFrBarChart::placeTickLabels(const ChartAxis& axis) {
    const double plotHeight = rtInner->height();
    for (int k = 1; k <= MaxTickLabels; ++k) {
        QLabel* label = m_tickLabels[size_t(k - 1)];
        const int height = label->fontMetrics().height() + 2;
        // For plotHeight 460, top 108.33, step 10 and k 5: chartHeight is 400*50/108.33 ≈ 184.6,
        // so the label is centred about 275.4 from the top.
        const double centre = plotHeight - chartHeight(axis, plotHeight, axis.step * k);
        const int top = int(std::lround(centre - height / 2.0));
        label->setGeometry(0, top, LayLeftInfo->width(), height);
        label->setText(tickText(axis, k));
        // Only the first ticks-1 labels can show, and one whose box would start above the top edge
        // stays hidden.
        label->setVisible(k <= axis.ticks - 1 && top >= 0);
    }
}

void TFrBarChart::cbShowDatalistChange() {
    sgData->setVisible(cbShowDatalist->isChecked());
    UpdateChart();
}

void TFrBarChart::rtChartOuterResized() {
    // With no rows the bars are already empty, so a resize has nothing to rebuild.
    if (sgData->rowCount() >= 1)
        UpdateChart();
}

void TFrBarChart::CopyToClipboardBitmap() {
    copyPicture(rtChartOuter);
}

void TFrBarChart::CopyBitmapToClipboard() {
    CopyToClipboardBitmap();
}

void TFrBarChart::mnuCopyImgAndValueClick() {
    copyPicture(rtOuter);
}

bool TFrBarChart::SaveToBitmapFile(const QString& fn) {
    // Lower-casing lets "PNG" and "png" both match; a name without an extension gives an empty
    // format and false.
    const QByteArray format = QFileInfo(fn).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory first, so a failed write never leaves half a picture.
    return rtChartOuter->pictureOf(rtChartOuter).save(&buffer, format.constData()) &&
           platform::writeFileBytes(fn, bytes);
}

QImage TFrBarChart::landscapePicture() const {
    const QImage picture = rtChartOuter->pictureOf(rtChartOuter);
    // Turned a quarter turn so a proportional picture fits the landscape page.
    return PrintProportional ? picture.transformed(QTransform().rotate(90)) : picture;
}

bool TFrBarChart::PrintLandscape(QPrinter& printer) {
    const QImage picture = landscapePicture();
    // The orientation is set before begin, because the page layout is fixed once painting starts.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The picture is stretched to the inner rectangle without keeping its aspect ratio; a 3000 by
    // 2000 page gives a 2900 by 1900 target.
    painter.drawImage(QRect(QPoint(50, 50), QPoint(printer.width() - 50, printer.height() - 50)), picture);
    // false when the printer could not finish the job.
    return painter.end();
}

}  // namespace output

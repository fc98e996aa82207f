#pragma once
// The HTML print preview: an HTML text laid out on A4 pages, shown at a chosen zoom
// and printed one sheet per page. The help window prints its shown page through it.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

#include "platform/form.h"
#include "platform/html_page_document.h"
#include "ui_TF_PrintMail.h"

namespace output {

class TF_PrintMail : public platform::Form, public Ui::TF_PrintMail {
    Q_OBJECT
public:
    // Restores the window position and the stored zoom.
    explicit TF_PrintMail(QWidget* parent = nullptr);
    // Stores the window position and the zoom.
    ~TF_PrintMail() override;

    // The HTML to preview and print; set before the window is shown.
    QString htm;
    // The paginated document; made at the first showing.
    std::unique_ptr<platform::HtmlPageDocument> PrintDoc;

    // --- handlers ---
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void ZoomboxClosePopup();
    void bnPrintClick();
    // Bytes of an image of the HTML: beside the program first, then the address itself.
    QByteArray PreviewPanelGetImage(const QString& url) const;
    // The picture of page n for the address "n"; null outside the pages.
    QImage PreviewPanelGetImageObject(const QString& url) const;

    static constexpr double PageWidthMm = 210.0;
    static constexpr double PageHeightMm = 297.0;
    static constexpr int MinZoom = 10;
    static constexpr int MaxZoom = 400;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lays the pages out at the zoom in Zoombox; throws ConversionError on a bad number.
    void showZoomedPages();
    // The item the zoom text names, -1 when it names none.
    int zoomItemIndex() const;
};

// Lets the help window print its shown page through this preview.
void installHtmlPrintPreview();

}  // namespace output

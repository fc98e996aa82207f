#pragma once
// The print preview of the booking list: counts the pages, shows one page at a
// time, zooms, and prints a range of pages through the print dialog or all pages
// at once on the chosen printer.

#include <QPrinter>
#include <QString>

#include "output/booking_list_layout.h"
#include "platform/form.h"
#include "ui_TF_Preview.h"

class QPainter;
class QTimer;

namespace output {

class TF_Preview : public platform::Form, public Ui::TF_Preview {
    Q_OBJECT
public:
    // Counts the pages and draws page 1; a booking date that is not a date throws
    // platform::ConversionError.
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    void FormCreate();
    void FormDestroy();
    void Timer1Timer();
    void bnFirstPageClick();
    void bnDecPageClick();
    void bnIncPageClick();
    void bnLastPageClick();
    void bnUnzoomClick();
    void bnZoomClick();
    void TrackBar1Change();
    void bnPrintClick();
    void bnPrintDirectClick();
    void bnESCClick();

    // Sizes the page bitmap to one sheet.
    void BlattAnpassen();
    // Draws page Nr of the list chosen by PrintType on Ziel, in sheet pixels.
    void PrintPage(QPainter& Ziel, int Nr);
    void PrintBuchungsListe(QPainter& Ziel, int Nr);

    // The printer both print commands use: the chosen printer, A4.
    QPrinter& printer() { return m_printer; }

    int PreviewPage = 1;
    int PreviewPageCount = 0;
    // "Ausdruck vom dd.mm.yyyy, hh:mm", fixed when the preview is created.
    QString PrintStamp;
    QTimer* Timer1;  // fits the page into the window once it is shown

private:
    void countPages();
    // Draws page Nr on the page bitmap and names it in the status line.
    void showPage(int Nr);
    // Prints pages first..last (clamped to the list); false when the job did not start.
    bool printPages(int first, int last);

    QPrinter m_printer{QPrinter::HighResolution};
    BookingListLayout m_layout;
};

}  // namespace output

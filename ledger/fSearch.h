#pragma once
// The search window: lists the bookings whose record contains a text, adds up their
// amounts and on a click asks the main window to select the booking. Modeless; it is
// kept for the whole run and only hidden by its buttons.

#include <QList>

#include "platform/form.h"
#include "ui_TF_Search.h"

namespace ledger {

class SearchResultModel;

class TF_Search : public platform::Form, public Ui::TF_Search {
    Q_OBJECT
public:
    enum Column { sctxt = 0, scdate = 1, scSum = 2 };

    explicit TF_Search(QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void FormResize();
    void bnStartClick();
    void Button2Click();
    QString sgFindGetValue(int ACol, int ARow) const;
    void sgFindCellClick(int Row);
    void bnOKClick();
    void bnESCClick();

    // The found bookings: indexes into the ledger's rows, in stored order.
    QList<qint64> slFind;

signals:
    // A result row was clicked: the main window selects this record.
    void bookingChosen(qint64 record);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SearchResultModel* m_model;
};

}  // namespace ledger

#pragma once
// A one-line label for a long text such as a file's full path: it shows as much as its
// width holds, the middle left out ("/home/anna/…/Konto 2024.kvd"), so that a long name
// never widens its window. text() stays the whole text, and the tooltip shows it while
// it is cut.

#include <QLabel>

namespace platform {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The text as the label draws it at its present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform

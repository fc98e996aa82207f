#pragma once
// Keys of the evaluation page that Qt's own controls do not give: a filter box tells a
// step through its items from a choice, and Space on a grid's cell acts as a click.

#include <QObject>
#include <QString>

class QAbstractItemView;
class QComboBox;

namespace ledger {

// A closed filter box runs its choice on every step (arrow keys, a typed letter, the
// wheel), which for the item that opens a dialog would open it on the way past. Here a
// step onto that item chooses nothing; choosing it in the list, or Return on the closed
// box, does. Every other item is chosen as it is stepped onto, as before.
class ComboChoice : public QObject {
    Q_OBJECT
public:
    ComboChoice(QComboBox* box, const QString& dialogItem);

signals:
    void chosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activated(int index);
    bool step(QEvent* event);

    QComboBox* m_box;
    QString m_dialogItem;
    bool m_stepping = false;
};

// Space on the view's current cell sends the view's clicked(), as a click on it would.
class SpaceClicksCell : public QObject {
    Q_OBJECT
public:
    explicit SpaceClicksCell(QAbstractItemView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* m_view;
};

}  // namespace ledger

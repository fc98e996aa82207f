#pragma once
// What lists, boxes and grids show, read as a user reads them; and a box's item picked.

#include <QStringList>

class QComboBox;
class QListWidget;
class QTableView;

namespace testing_views {

// Each row's cells from firstColumn to lastColumn, joined by " | ".
QStringList rowsOf(const QTableView* grid, int firstColumn, int lastColumn);
QStringList itemsOf(const QListWidget* list);
QStringList itemsOf(const QComboBox* box);
// As if the user picked the item from the box's list.
void choose(QComboBox* box, const QString& text);

}  // namespace testing_views

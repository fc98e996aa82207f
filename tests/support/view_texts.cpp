/*
 * Reads the text that Qt list widgets, combo boxes and table grids hold as plain strings for tests
 * to compare, and acts out a user's pick in a combo box.
 */
#include "tests/support/view_texts.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QTableView>

namespace testing_views {

// Reads the model's display data, so rows hidden in the view still count; cells "A" and "B" give
// "A | B".
QStringList rowsOf(const QTableView* grid, int firstColumn, int lastColumn) {
    const QAbstractItemModel* model = grid->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = firstColumn; c <= lastColumn; ++c)
            cells << model->index(r, c).data().toString();
        rows << cells.join(" | ");
    }
    return rows;
}

QStringList itemsOf(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

QStringList itemsOf(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

void choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, the signal for a user's pick, so it is sent here.
    emit box->activated(index);
}

}  // namespace testing_views

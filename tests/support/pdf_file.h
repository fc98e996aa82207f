#pragma once
// What a test can read back from a PDF file that Qt wrote.

#include <QSizeF>
#include <QString>

namespace testing_pdf {

// Number of pages; -1 when the file cannot be read.
int pageCount(const QString& path);
// The first page's size in points; empty when the file has none.
QSizeF firstPageSize(const QString& path);

}  // namespace testing_pdf

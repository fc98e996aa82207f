#pragma once
// What a test can read back from a PDF file that Qt wrote.

#include <QSizeF>
#include <QString>
#include <vector>

namespace testing_pdf {

// Number of pages; -1 when the file cannot be read.
int pageCount(const QString& path);
// The first page's size in points; empty when the file has none.
QSizeF firstPageSize(const QString& path);

// One text as a page draws it: one text object, its glyphs read back through the font's
// map to Unicode.
struct PageText {
    QString text;
    double fontSize;  // as the page sets it, before the page's scale
};
// The texts of every page, pages in order; empty when the file cannot be read.
std::vector<std::vector<PageText>> pageTexts(const QString& path);

}  // namespace testing_pdf

#include "tests/support/pdf_file.h"

#include <QRegularExpression>
#include <optional>

#include "tests/support/test_files.h"

namespace testing_pdf {

namespace {

std::optional<QString> pdfText(const QString& path) {
    const QByteArray bytes = testing_files::fileBytes(path);
    if (bytes.isEmpty())
        return std::nullopt;
    return QString::fromLatin1(bytes);
}

}  // namespace

int pageCount(const QString& path) {
    const auto text = pdfText(path);
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return text ? int(text->count(page)) : -1;
}

QSizeF firstPageSize(const QString& path) {
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
    const auto text = pdfText(path);
    const QRegularExpressionMatch found = text ? box.match(*text) : QRegularExpressionMatch();
    return found.hasMatch() ? QSizeF(found.captured(1).toDouble(), found.captured(2).toDouble()) : QSizeF();
}

}  // namespace testing_pdf

#include "platform/guard.h"

#include "platform/interaction.h"

namespace platform {

ConversionError::ConversionError(const QString& germanMessage)
    : std::runtime_error(germanMessage.toStdString()), m_text(germanMessage) {}

void throwNotAFloat(const QString& text) {
    throw ConversionError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert.").arg(text));
}

void throwNotADate(const QString& text) {
    throw ConversionError(QStringLiteral("'%1' ist kein gültiges Datum.").arg(text));
}

void throwNotAnInteger(const QString& text) {
    throw ConversionError(QStringLiteral("'%1' ist kein gültiger Integerwert.").arg(text));
}

void reportConversionError(QWidget* parent, const ConversionError& error) {
    ui().message(MessageKind::Error, parent, error.text());
}

void reportOutOfMemory(QWidget* parent) {
    ui().message(MessageKind::Error, parent, OutOfMemoryMessage);
}

}  // namespace platform

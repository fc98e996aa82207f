/*
 * Builds the German conversion errors that the date and number parsers throw, and shows them, or
 * the out-of-memory notice, through the interaction seam's message box. When even that box cannot
 * be allocated, the notice goes straight to standard error instead.
 */
#include "platform/guard.h"

#include "platform/interaction.h"

#include <unistd.h>

namespace platform {

// The QString is kept beside runtime_error's narrow what() text, so text() gives back the message
// exactly as it was passed in.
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

// The catch covers only bad_alloc raised while building or showing the box itself, so the caller
// never sees a second exception.
void reportOutOfMemory(QWidget* parent) {
    try {
        ui().message(MessageKind::Error, parent, OutOfMemoryMessage);
    } catch (const std::bad_alloc&) {
        // Not even the box fits: the command stays undone and the program runs on.
        static constexpr char line[] = "Kolvarent: Der Speicher reicht für diesen Schritt nicht aus.\n";
        // write() on the raw descriptor allocates nothing, so it still works when memory is
        // exhausted. sizeof line - 1 leaves out the terminating NUL, and the result is ignored
        // because there is nowhere left to report a failure.
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, sizeof line - 1);
    }
}

}  // namespace platform

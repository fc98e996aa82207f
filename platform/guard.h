#pragma once
// No exception may cross a Qt slot: handlers run inside guarded(), which turns a
// conversion failure into the error box the user knows from any desktop program, and
// memory that runs out into a box that says so instead of the end of the program.

#include <QString>
#include <new>
#include <stdexcept>
#include <utility>

class QWidget;

namespace platform {

class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& germanMessage);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// "'abc' ist kein gültiger Gleitkommawert."
[[noreturn]] void throwNotAFloat(const QString& text);
// "'abc' ist kein gültiges Datum."
[[noreturn]] void throwNotADate(const QString& text);
// "'abc' ist kein gültiger Integerwert."
[[noreturn]] void throwNotAnInteger(const QString& text);

void reportConversionError(QWidget* parent, const ConversionError& error);
// Names the real reason: the memory this program may take (the machine's, its address
// space or its container's share) does not hold what the command needed.
inline const QString OutOfMemoryMessage = QStringLiteral(
    "Der Speicher, den das Programm belegen darf, reicht für diesen Schritt nicht aus. Er wurde abgebrochen.");
inline const QString OutOfMemoryReason = QStringLiteral(
    "Der Speicher, den das Programm belegen darf, reicht dafür nicht aus.");
void reportOutOfMemory(QWidget* parent);

// Runs f; a ConversionError or memory that ran out becomes an error box. Returns false
// when one was shown.
template <typename F>
bool guarded(QWidget* parent, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const ConversionError& e) {
        reportConversionError(parent, e);
        return false;
    } catch (const std::bad_alloc&) {
        reportOutOfMemory(parent);
        return false;
    }
}

// A slot that runs the window's handler inside guarded().
template <typename W>
auto guardedSlot(W* window, void (W::*handler)()) {
    return [window, handler] { guarded(window, [&] { (window->*handler)(); }); };
}

}  // namespace platform

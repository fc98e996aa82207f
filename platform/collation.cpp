/*
 * Compares German text and makes sort keys from one shared ICU collator, lower-cases text with the
 * German locale and builds a search form that is lower-cased and then NFC-normalised. compareText
 * reduces ICU's result to -1, 0 or 1. sameText therefore treats case differences as equal but not
 * accent differences.
 */
#include "platform/collation.h"

#include <QLocale>
#include <unicode/ucol.h>

namespace platform {

namespace {

const QLocale& germanLocale() {
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

// QCollator offers no bytes for its sort keys, so comparisons and keys both come
// from one ICU collator set up as a German case-insensitive QCollator sets up its
// own: secondary strength (case ignored, accents not), punctuation not ignored.
class IcuCollator {
public:
    IcuCollator() {
        UErrorCode status = U_ZERO_ERROR;
        m_collator = ucol_open("de_DE", &status);
        // qFatal ends the program; there is no fallback ordering.
        if (U_FAILURE(status))
            qFatal("German collation is not available");
        ucol_setAttribute(m_collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        ucol_setAttribute(m_collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        ucol_setAttribute(m_collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        ucol_setAttribute(m_collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    }
    ~IcuCollator() { ucol_close(m_collator); }
    IcuCollator(const IcuCollator&) = delete;
    IcuCollator& operator=(const IcuCollator&) = delete;

    int compare(const QString& a, const QString& b) const {
        return ucol_strcoll(m_collator, chars(a), int32_t(a.size()), chars(b), int32_t(b.size()));
    }

    QByteArray key(const QString& text) const {
        // Starts at four bytes per UTF-16 unit, at least 32. ucol_getSortKey returns the length it
        // needs, terminating zero included. Example: a 10-unit text gets 40 bytes; if 57 are
        // needed, the buffer grows to 57 and the next pass fits.
        QByteArray key(qMax<qsizetype>(32, text.size() * 4), Qt::Uninitialized);
        for (;;) {
            const int32_t needed = ucol_getSortKey(m_collator, chars(text), int32_t(text.size()),
                                                   reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
            if (needed <= key.size()) {
                // A result of 0 gives an empty key through qMax instead of a negative length.
                key.truncate(qMax(0, needed - 1));  // drop the terminating zero byte
                return key;
            }
            key.resize(needed);
        }
    }

private:
    static const UChar* chars(const QString& s) { return reinterpret_cast<const UChar*>(s.utf16()); }

    UCollator* m_collator = nullptr;
};

const IcuCollator& icuCollator() {
    static const IcuCollator collator;
    return collator;
}

// Maps any difference to -1, 0 or 1, e.g. 7 gives 1.
int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

int compareText(const QString& a, const QString& b) { return sign(icuCollator().compare(a, b)); }

bool sameText(const QString& a, const QString& b) { return compareText(a, b) == 0; }

QByteArray collationKey(const QString& text) { return icuCollator().key(text); }

QString lowerText(const QString& text) { return germanLocale().toLower(text); }

QString searchForm(const QString& text) { return lowerText(text).normalized(QString::NormalizationForm_C); }

}  // namespace platform

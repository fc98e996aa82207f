// Names shown beside amounts: only a name that can reorder its surroundings is wrapped in
// isolates, and the wrapping always ends where the name ends.

#include <gtest/gtest.h>

#include "platform/bidi_isolate.h"

namespace {

// U+2068 is Unicode's first-strong isolate and U+2069 its pop directional isolate.
const QString Fsi(QChar(0x2068));
const QString Pdi(QChar(0x2069));

// The wrapping is added only when a name holds right-to-left letters or digits, or directional
// controls. When it is added, a stray PDI is dropped and each isolate left open gets its PDI
// before the closing one, so nothing leaks past the name.
TEST(BidiIsolate, WrapsOnlyNamesThatCanMoveTheirNeighbours) {
    struct Case {
        const char* what;
        QString name, shown;
    };
    const QString shalom = QString::fromUtf8("שלום");
    const QString marhaba = QString::fromUtf8("مرحبا");
    const Case cases[] = {
        {"empty", "", ""},
        {"latin letters, digits, signs", "Anna-Lena (2) 12,50 €", "Anna-Lena (2) 12,50 €"},
        {"emoji and umlaut", "Zoë 😀", "Zoë 😀"},
        {"hebrew letters", "Zoë 😀 " + shalom, Fsi + "Zoë 😀 " + shalom + Pdi},
        {"arabic letters", marhaba, Fsi + marhaba + Pdi},
        {"arabic-indic digits", QString("Konto ") + QChar(0x0663), Fsi + "Konto " + QChar(0x0663) + Pdi},
        {"right-to-left override left open", QString("a") + QChar(0x202E) + "b", Fsi + "a" + QChar(0x202E) + "b" + Pdi},
        {"closing isolate without its opening one", QString("a") + Pdi + "b", Fsi + "ab" + Pdi},
        {"isolate left open", QString(QChar(0x2067)) + shalom, Fsi + QChar(0x2067) + shalom + Pdi + Pdi},
        {"balanced isolate kept", Fsi + shalom + Pdi + " x", Fsi + Fsi + shalom + Pdi + " x" + Pdi},
    };
    // The case's label goes into the failure message to show which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(platform::isolated(c.name), c.shown) << c.what;
}

}  // namespace

/*
 * Table-driven tests for the separator-list helpers: GetToken reads one field, TokenCount counts
 * fields, SetToken and the two append routines edit a list in place, and PadLeft fills on the
 * left. A trailing separator is read as a terminator rather than as the start of an empty last
 * field, and most cases below turn on that rule.
 */
#include "store/qk_tokens.h"

#include <gtest/gtest.h>

#include <QString>

using namespace store;

namespace {

// The tables write ';' for the separator so the lists stay readable.
constexpr QChar Sep = u';';

struct GetTokenCase {
    const char* list;
    int n;
    const char* expected;
};

struct CountCase {
    const char* list;
    int expected;
};

struct SetTokenCase {
    const char* list;
    int index;
    const char* value;
    const char* expected;
};

struct AppendCase {
    const char* list;
    const char* value;
    const char* expected;
};

// Converts the UTF-8 table literals so they can be compared with the QString results of the
// routines.
QString q(const char* s)
{
    return QString::fromUtf8(s);
}

}  // namespace

TEST(TokenRoutines, GetTokenReadsOnlyExistingFields)
{
    // Fields count from 1, so 0 and -1 give empty. "a;;b" has three fields with an empty middle
    // one, while "a;b;" has only two, so its field 3 is empty.
    const GetTokenCase cases[] = {
        {"", 1, ""},        {"", 0, ""},        {"a;;b", 1, "a"},  {"a;;b", 2, ""},
        {"a;;b", 3, "b"},   {"a;;b", 4, ""},    {"a;b;", 2, "b"},  {"a;b;", 3, ""},
        {"a;b", 0, ""},     {"a;b", -1, ""},    {";", 1, ""},      {"a", 1, "a"},
        {"a", 2, ""},       {";a", 2, "a"},     {"ab;cd", 2, "cd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " / " + std::to_string(c.n));
        EXPECT_EQ(GetToken(Sep, q(c.list), c.n), q(c.expected));
    }
}

TEST(TokenRoutines, TokenCountIgnoresTerminator)
{
    // ";" counts as one empty field, but in "a;" the same separator is only the terminator, so
    // both give 1.
    const CountCase cases[] = {
        {"", 0}, {";", 1}, {"a", 1}, {"a;", 1}, {";a", 2}, {"a;;b", 3}, {"a;b;", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(TokenCount(Sep, q(c.list)), c.expected);
    }
}

TEST(TokenRoutines, SetTokenReplacesRebuildsOrExtends)
{
    // SetToken rebuilds the list without a terminator. Past the end it pads with empty fields, so
    // "a;b" with index 4 gets an empty field 3 before "v".
    const SetTokenCase cases[] = {
        {"x;y;", 1, "v", "v;y"},    // terminator dropped on rebuild
        {"a;;", 1, "v", "v;"},      // empty last field then reads as terminator
        {"a;b", 2, "v", "a;v"},
        {"a;b", 3, "v", "a;b;v"},
        {"a;b", 4, "v", "a;b;;v"},
        {"a;b;", 3, "v", "a;b;v"},
        {"", 3, "v", ";;v"},
        {"", 1, "v", "v"},
        {"a;b;", 0, "v", "a;b"},    // index below 1 only rebuilds
        {"", -1, "v", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " / " + std::to_string(c.index));
        QString list = q(c.list);
        SetToken(Sep, list, q(c.value), c.index);
        EXPECT_EQ(list, q(c.expected));
    }
}

TEST(TokenRoutines, AppendTokenAddsNoTerminator)
{
    const AppendCase cases[] = {
        {"", "b", "b"}, {"a;", "b", "a;b"}, {"a", "b", "a;b"}, {"a", "", "a;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " + " + c.value);
        QString list = q(c.list);
        AppendToken(Sep, list, q(c.value));
        EXPECT_EQ(list, q(c.expected));
    }
}

// The empty value leaves "a;", and that separator then serves as the terminator that "b" goes
// after, so no empty field remains.
TEST(TokenRoutines, AppendTokenLeavesNoFieldForEmptyValues)
{
    QString list;
    for (const char* value : {"a", "", "b"})
        AppendToken(Sep, list, q(value));
    EXPECT_EQ(list, u"a;b");
    EXPECT_EQ(TokenCount(Sep, list), 2);
}

TEST(TokenRoutines, AppendTerminatedTokenTerminatesEveryValue)
{
    const AppendCase cases[] = {
        {"", "b", "b;"}, {"a", "b", "a;b;"}, {"a;", "b", "a;b;"}, {"", "", ";"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " + " + c.value);
        QString list = q(c.list);
        AppendTerminatedToken(Sep, list, q(c.value));
        EXPECT_EQ(list, q(c.expected));
    }
}

TEST(TokenRoutines, PadLeftNeverShortens)
{
    EXPECT_EQ(PadLeft(QStringLiteral("123"), u'0', 8), u"00000123");
    EXPECT_EQ(PadLeft(QStringLiteral("123456789"), u'0', 8), u"123456789");
    EXPECT_EQ(PadLeft(QString(), u'0', 3), u"000");
}

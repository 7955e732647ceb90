/*
 * Checks the free helper functions: looking up a key in "key:value," text, turning values into
 * text, the clock string, the range test and reading leading numbers. Of these, match() carries
 * state from call to call: an empty text searches the items of the latest parse, so the order of
 * calls matters in the case that tests this.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "TestSupport.h"
#include "core/LogManager.h"
#include "core/utility.h"

namespace {

TEST(Match, LookupRules) {
    // The first of two equal keys wins, and case counts. White space is dropped even inside a
    // value, so "My Game" gives "MyGame". Text after a second colon is ignored, and so are empty
    // items between commas. An item that is only a colon hides the items after it but not those
    // before. Bytes outside ASCII pass unchanged.
    struct Case {
        const char* text;
        const char* key;
        const char* value;
    } cases[] = {
        {"a:1,b:2,", "b", "2"},
        {"a:1,a:2", "a", "1"},
        {"a:1,", "A", ""},
        {"a:1,", "", ""},
        {" window_title : My Game , ", "window_title", "MyGame"},
        {"flag,", "flag", ""},
        {"x:1:2,", "x", "1"},
        {",,a:1,,", "a", "1"},
        {"a:1,:,b:2", "a", "1"},
        {"a:1,:,b:2", "b", ""},
        {"a:1,\tb\r\n:\v2\f,", "b", "2"},
        {"k:\xc3\xa9t\xc3\xa9,", "k", "\xc3\xa9t\xc3\xa9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qs::match(c.text, c.key), c.value) << c.text << " / " << c.key;
}

TEST(Match, KeyWithBlankNeverMatches) {
    // Blanks are removed from the text but not from the key asked for, so the stored key is
    // "mykey" and "my key" cannot equal it.
    EXPECT_EQ(qs::match("my key:1,", "my key"), "");
    EXPECT_EQ(qs::match("my key:1,", "mykey"), "1");
}

TEST(Match, EmptyTextUsesTheLatestParse) {
    EXPECT_EQ(qs::match("", "a"), "") << "nothing parsed yet";
    // The empty key finds nothing; the call is made only to have the text parsed and kept.
    qs::match("a:1,", "");
    EXPECT_EQ(qs::match("", "a"), "1");
    qs::match("b:2,", "");
    // A new parse replaces the earlier items and does not add to them.
    EXPECT_EQ(qs::match("", "a"), "");
    EXPECT_EQ(qs::match("", "b"), "2");
    qs::match(",,,", "");
    EXPECT_EQ(qs::match("", "b"), "") << "a text of commas parses as no items";
}

TEST(Match, TracesTheParseAtLevel25) {
    qs::LogManager& log = qs::LogManager::getInstance();
    ASSERT_EQ(log.startUp(), 0);
    log.setLogLevel(25);
    // The second item has neither colon nor closing comma, yet it is still counted and stored with
    // an empty value. The trace quotes the text as passed, blanks included, while the keys appear
    // without them.
    EXPECT_EQ(qs::match(" a:1, b", "b"), "");
    log.setLogLevel(0);
    log.shutDown();
    EXPECT_EQ(qstest::logMessages(),
              (std::vector<std::string>{"setLogLevel(): log level 25", "match(\" a:1, b\", \"b\")",
                                        "match(): number of elements allocated is 2",
                                        "\titem number 0", "\tkey a", "\tval 1", "\titem number 1",
                                        "\tkey b", "\tval ", "match(): parsed.",
                                        "match(): Looking for match 'b' among 2 items."}));
}

TEST(ToString, Forms) {
    EXPECT_EQ(qs::toString('x'), "x");
    // The zero character becomes the digit "0", not an empty string.
    EXPECT_EQ(qs::toString('\0'), "0");
    EXPECT_EQ(qs::toString(-42), "-42");
    EXPECT_EQ(qs::toString(true), "true");
    EXPECT_EQ(qs::toString(false), "false");

    // Six significant digits, with an exponent once the number is too large or too small: 123456
    // and 0.0001 stay plain, 1234567 and 0.00001 do not.
    struct FloatCase {
        float f;
        const char* text;
    } floats[] = {{2.0f, "2"},
                  {0.5f, "0.5"},
                  {-0.5f, "-0.5"},
                  {0.99f, "0.99"},
                  {1234567.0f, "1.23457e+06"},
                  {0.0001f, "0.0001"},
                  {0.00001f, "1e-05"},
                  {123456.0f, "123456"},
                  {1.0f / 3, "0.333333"}};
    for (const FloatCase& c : floats) {
        EXPECT_EQ(qs::toString(c.f), c.text);
        EXPECT_EQ(qs::toString(static_cast<double>(c.f)), c.text)
            << "a double gives the float form";
    }

    const char* names[] = {"Black", "Red", "Green", "Yellow", "Blue", "Magenta", "Cyan", "White"};
    // The enum value is the index into names, so the colours must run from 0 in this order.
    for (int c = qs::BLACK; c <= qs::WHITE; c++)
        EXPECT_EQ(qs::toString(static_cast<qs::Color>(c)), names[c]);
    EXPECT_EQ(qs::toString(qs::CUSTOM), "Unknown color");
    EXPECT_EQ(qs::toString(static_cast<qs::Color>(42)), "Unknown color");
}

TEST(TimeString, ClockFormat) {
    std::string text = qs::getTimeString();
    // Seconds may reach 60, which a leap second can produce.
    EXPECT_TRUE(std::regex_match(text, std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]"))) << text;
}

TEST(ValueInRange, Inclusive) {
    EXPECT_TRUE(qs::valueInRange(0, 0, 4));
    EXPECT_TRUE(qs::valueInRange(4, 0, 4));
    EXPECT_FALSE(qs::valueInRange(4.0001f, 0, 4));
    EXPECT_FALSE(qs::valueInRange(-0.0001f, 0, 4));
    // Comparisons with NaN are false, so it lies in no range.
    EXPECT_FALSE(qs::valueInRange(std::nanf(""), 0, 4));
    // Reversed limits are not swapped; such a range contains nothing.
    EXPECT_FALSE(qs::valueInRange(2, 4, 0));
}

TEST(LeadingNumbers, Conversions) {
    EXPECT_EQ(qs::leadingInt("20"), 20);
    EXPECT_EQ(qs::leadingInt("-7px"), -7);
    EXPECT_EQ(qs::leadingInt("abc"), 0);
    // Too large for an int, so the result stops at the largest one instead of wrapping.
    EXPECT_EQ(qs::leadingInt("99999999999"), 2147483647);
    EXPECT_FLOAT_EQ(qs::leadingFloat("1.5x"), 1.5f);
    EXPECT_FLOAT_EQ(qs::leadingFloat("-.5"), -0.5f);
    EXPECT_FLOAT_EQ(qs::leadingFloat("2e1"), 20);
    // An "e" without digits is no exponent, so only the 2 is read.
    EXPECT_FLOAT_EQ(qs::leadingFloat("2e"), 2);
    // Words for infinity are not taken as numbers, although strtof() would accept them.
    EXPECT_FLOAT_EQ(qs::leadingFloat("inf"), 0);
    EXPECT_FLOAT_EQ(qs::leadingFloat("."), 0);
}

} // namespace

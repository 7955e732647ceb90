/*
 * Text helpers for the engine: key lookup in "key:value,key:value" text, value-to-text
 * conversions, a clock text, a range test and lenient number reading. match() parses its text into
 * a table that outlives the call, so a call with an empty text searches the items of the latest
 * non-empty one. The number readers take what they can from the front of a text and give 0 when no
 * number starts there.
 */
#include "core/utility.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "core/LogManager.h"

namespace qs {

namespace {

// The items of the latest match() call that had text.
struct ItemTable {
    // Runs parallel to `values`: keys[i] belongs to values[i], so both must grow together.
    std::vector<std::string> keys;
    std::vector<std::string> values;
};

ItemTable& itemTable() {
    static ItemTable table;
    return table;
}

// A fixed set, independent of the locale; unlike std::isspace it also takes negative chars without
// a cast.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The piece of text[from, to) that starts at or after `from` once runs of `delimiter` are
// skipped: [first, last), or first == to when there is none.
void nextPiece(const std::string& text, std::size_t from, std::size_t to, char delimiter,
               std::size_t& first, std::size_t& last) {
    while (from < to && text[from] == delimiter) from++;
    first = from;
    while (from < to && text[from] != delimiter) from++;
    last = from;
}

// One pass over the text: elements at ',', each split at ':', runs of either skipped.
void parse(const std::string& str) {
    const LogManager& log = LogManager::getInstance();
    // Spares building the element strings when the log level would not show them.
    const bool listing = log.getLogLevel() >= 28;
    std::string text;
    text.reserve(str.size());
    for (char c : str)
        if (!isBlank(c)) text += c;

    int slots = 1;
    // An upper bound, used only for the log: "a:1,,b:2" counts 3 slots but yields 2 items.
    for (char c : text) slots += c == ',';
    log.writeLog(25, "match(): number of elements allocated is %d", slots);

    // Built anew, so the table of a large text is released with it.
    ItemTable table;
    int n = 0;
    std::size_t at = 0;
    while (true) {
        std::size_t first, last;
        nextPiece(text, at, text.size(), ',', first, last);
        if (first == text.size()) break;
        // Rests on the comma that ended the element, or on the end of the text; the next search
        // skips it.
        at = last;
        log.writeLog(25, "\titem number %d", n);
        if (listing) {
            std::string element = text.substr(first, last - first);
            log.writeLog(28, "\tp_element is '%s' (%p)", element.c_str(),
                         static_cast<const void*>(element.c_str()));
        }
        std::size_t key_first, key_last, value_first, value_last;
        nextPiece(text, first, last, ':', key_first, key_last);
        // Items already gathered stay, later ones are not read: "a:1,::,b:2" keeps only a.
        if (key_first == last) break; // an element of colons only ends the parse
        // Only the second piece counts: "a:1:2" gives "1", and a lone "a" gives an empty value.
        nextPiece(text, key_last, last, ':', value_first, value_last);
        table.keys.push_back(text.substr(key_first, key_last - key_first));
        if (listing)
            log.writeLog(28, "\ttoken is '%s' (%p)", table.keys.back().c_str(),
                         static_cast<const void*>(table.keys.back().c_str()));
        log.writeLog(25, "\tkey %s", table.keys.back().c_str());
        table.values.push_back(text.substr(value_first, value_last - value_first));
        log.writeLog(25, "\tval %s", table.values.back().c_str());
        n++;
    }
    log.writeLog(25, "match(): parsed.");
    for (int i = 0; i < n; i++)
        log.writeLog(28, "\t%d  %s : %s", i, table.keys[i].c_str(), table.values[i].c_str());
    // Also reached when nothing was parsed, so a text of commas alone empties the table.
    itemTable() = std::move(table);
}

} // namespace

std::string match(std::string str, std::string find) {
    const LogManager& log = LogManager::getInstance();
    log.writeLog(25, "match(\"%s\", \"%s\")", str.c_str(), find.c_str());
    if (!str.empty()) parse(str);

    const ItemTable& table = itemTable();
    int items = static_cast<int>(table.keys.size());
    log.writeLog(25, "match(): Looking for match '%s' among %d items.", find.c_str(), items);
    for (int i = 0; i < items; i++) {
        log.writeLog(28, "match(): %d: %s == %s?", i, table.keys[i].c_str(), find.c_str());
        // The comparison is exact and the first of duplicate keys wins: "a:1,a:2" gives "1" for a.
        // An absent key and a key without a value both give "".
        if (table.keys[i] == find) return table.values[i];
    }
    return "";
}

std::string toString(char c) {
    return c == '\0' ? "0" : std::string(1, c);
}

std::string toString(int i) {
    return std::to_string(i);
}

std::string toString(float f) {
    char buffer[32];
    // %g keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", 1234567 gives
    // "1.23457e+06".
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(f));
    return buffer;
}

std::string toString(double d) {
    // Goes through float so both types share one text form; a double too small for float, such as
    // 1e-50, reads "0".
    return toString(static_cast<float>(d));
}

std::string toString(bool b) {
    return b ? "true" : "false";
}

std::string toString(Color color) {
    switch (color) {
    case BLACK:
        return "Black";
    case RED:
        return "Red";
    case GREEN:
        return "Green";
    case YELLOW:
        return "Yellow";
    case BLUE:
        return "Blue";
    case MAGENTA:
        return "Magenta";
    case CYAN:
        return "Cyan";
    case WHITE:
        return "White";
    default:
        return "Unknown color";
    }
}

char* getTimeString() {
    // Shared by all calls: each one overwrites the text before it, and the caller must not free
    // it.
    static char buffer[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) {
        std::snprintf(buffer, sizeof buffer, "(time error)");
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", local.tm_hour, local.tm_min,
                  local.tm_sec);
    return buffer;
}

bool valueInRange(float value, float min, float max) {
    // Both ends belong to the range. A NaN, or a min above max, gives false.
    return min <= value && value <= max;
}

int leadingInt(const std::string& value) {
    // Leading white space is skipped and reading stops at the first non-digit: "12px" gives 12,
    // "px" gives 0. strtoll saturates by itself, so even a huge number ends at the int limits
    // below.
    long long n = std::strtoll(value.c_str(), nullptr, 10);
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

// Measures the longest decimal number at the front, then converts just that part. Leading blanks
// are not skipped here, so " 5" gives 0, unlike in leadingInt.
float leadingFloat(const std::string& value) {
    // Only decimal forms count: no "inf", "nan" or hexadecimal.
    size_t i = 0;
    // Moves `i` past a run of digits and tells whether there was at least one.
    auto digits = [&] {
        size_t start = i;
        while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]))) i++;
        return i > start;
    };
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) i++;
    bool whole = digits();
    bool fraction = false;
    if (i < value.size() && value[i] == '.') {
        i++;
        fraction = digits();
    }
    // One side of the point is enough: ".5" and "5." both count, "." and "-" do not.
    if (!whole && !fraction) return 0;
    size_t mantissa_end = i;
    if (i < value.size() && (value[i] == 'e' || value[i] == 'E')) {
        i++;
        if (i < value.size() && (value[i] == '+' || value[i] == '-')) i++;
        // An exponent without digits is given back: "2e+" reads as "2", while "1.5e3x" gives 1500.
        if (!digits()) i = mantissa_end;
    }
    // The cut matters: handed "0x10" whole, strtof would read hexadecimal 16, but the scan stops
    // after the "0".
    return std::strtof(value.substr(0, i).c_str(), nullptr);
}

} // namespace qs

/*
 * Collects text helpers: looking up values in "key:value,key:value" strings, turning values into
 * text, and reading numbers from the start of a string. match and parse share one static table of
 * items, so a lookup can depend on the call before it. The number readers accept trailing text and
 * give 0 when no number leads.
 */
#include "core/utility.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "core/LogManager.h"

namespace qs {

namespace {

// The items of the latest match() call that had text.
struct ItemTable {
    std::vector<std::string> keys;
    std::vector<std::string> values;
};

ItemTable& itemTable() {
    static ItemTable table;
    return table;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Splits at `delimiter`, skipping runs of it and delimiters at either end.
std::vector<std::string> split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == delimiter) i++;
        if (i == text.size()) break;
        size_t end = text.find(delimiter, i);
        if (end == std::string::npos) end = text.size();
        pieces.push_back(text.substr(i, end - i));
        i = end;
    }
    return pieces;
}

// Replaces the shared table with the items of str. Blanks are dropped everywhere, even inside
// values, so "name: big rock" is stored as key "name" with value "bigrock".
void parse(const std::string& str) {
    const LogManager& log = LogManager::getInstance();
    std::string text;
    text.reserve(str.size());
    for (char c : str)
        if (!isBlank(c)) text += c;

    ItemTable& table = itemTable();
    table.keys.clear();
    table.values.clear();

    // Serves the log only. It counts commas plus one, while split skips empty elements, so
    // "a:1,,b" reports 3 here but yields 2 items.
    int slots = 1;
    for (char c : text) slots += c == ',';
    log.writeLog(25, "match(): number of elements allocated is %d", slots);

    int n = 0;
    for (const std::string& element : split(text, ',')) {
        log.writeLog(25, "\titem number %d", n);
        log.writeLog(28, "\tp_element is '%s' (%p)", element.c_str(),
                     static_cast<const void*>(element.c_str()));
        std::vector<std::string> pieces = split(element, ':');
        if (pieces.empty()) break; // an element of colons only ends the parse
        log.writeLog(28, "\ttoken is '%s' (%p)", pieces[0].c_str(),
                     static_cast<const void*>(pieces[0].c_str()));
        table.keys.push_back(pieces[0]);
        log.writeLog(25, "\tkey %s", pieces[0].c_str());
        // Only the second piece becomes the value: "a:b:c" gives "b", and a lone "a" gives an
        // empty one. A value is pushed for every key, which keeps both vectors the same length.
        table.values.push_back(pieces.size() > 1 ? pieces[1] : "");
        log.writeLog(25, "\tval %s", table.values.back().c_str());
        n++;
    }
    log.writeLog(25, "match(): parsed.");
    for (int i = 0; i < n; i++)
        log.writeLog(28, "\t%d  %s : %s", i, table.keys[i].c_str(), table.values[i].c_str());
}

} // namespace

std::string match(std::string str, std::string find) {
    const LogManager& log = LogManager::getInstance();
    log.writeLog(25, "match(\"%s\", \"%s\")", str.c_str(), find.c_str());
    // An empty str leaves the table alone, so the search runs over the items of the last call that
    // had text.
    if (!str.empty()) parse(str);

    const ItemTable& table = itemTable();
    int items = static_cast<int>(table.keys.size());
    log.writeLog(25, "match(): Looking for match '%s' among %d items.", find.c_str(), items);
    for (int i = 0; i < items; i++) {
        log.writeLog(28, "match(): %d: %s == %s?", i, table.keys[i].c_str(), find.c_str());
        // The first of several equal keys wins. Stored keys hold no blanks, so a find containing
        // one does not match.
        if (table.keys[i] == find) return table.values[i];
    }
    // An absent key and a key without a value look the same to the caller.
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
    // %g keeps six significant digits and drops trailing zeros: 2.50 becomes "2.5" and 1234567
    // becomes "1.23457e+06".
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(f));
    return buffer;
}

std::string toString(double d) {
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
    // Shared by all calls: the next one overwrites the text, so a caller that needs it longer must
    // copy it.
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
    return min <= value && value <= max;
}

// Reads like strtoll, skipping leading white space: "12abc" gives 12 and "abc" gives 0. The wider
// type lets values beyond int be clamped, so "3000000000" gives INT_MAX.
int leadingInt(const std::string& value) {
    long long n = std::strtoll(value.c_str(), nullptr, 10);
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

float leadingFloat(const std::string& value) {
    // Only decimal forms count: no "inf", "nan" or hexadecimal.
    size_t i = 0;
    // Moves i past a run of digits and tells whether there was at least one.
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
    // At least one digit is required on either side of the point: "5." and ".5" pass, "." does
    // not. Leading white space also ends here with 0, unlike in leadingInt.
    if (!whole && !fraction) return 0;
    size_t mantissa_end = i;
    if (i < value.size() && (value[i] == 'e' || value[i] == 'E')) {
        i++;
        if (i < value.size() && (value[i] == '+' || value[i] == '-')) i++;
        // An exponent without digits is not part of the number. For "1.5e+", i reaches 5, finds no
        // digit and returns to 3, leaving "1.5".
        if (!digits()) i = mantissa_end;
    }
    return std::strtof(value.substr(0, i).c_str(), nullptr);
}

} // namespace qs

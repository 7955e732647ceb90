#ifndef QS_UTILITY_H
#define QS_UTILITY_H

#include <string>

#include "media/Color.h"

namespace qs {

class Shape;
class Path;
enum Key : int;

/// The value of the first item of key-value text ("key:value,...") whose key is `find`, or "".
/// White space is removed first, values included. Empty `str` looks `find` up in the items
/// of the latest call that had text.
std::string match(std::string str, std::string find);

std::string toString(char c);
std::string toString(int i);
/// General form, at most six significant digits ("2", "0.5", "1.23457e+06").
std::string toString(float f);
/// The float form of the value, so that double arguments are not ambiguous.
std::string toString(double d);
std::string toString(bool b);
/// The colour's capitalised name ("Red"), or "Unknown color".
std::string toString(Color color);
/// "circle", "square", "triangle" or "undefined".
std::string toString(Shape shape);
/// The key's printable character, or "".
std::string toString(Key key);
/// "x y|" per node, from the first.
std::string toString(Path path);

/// The local time as "hh:mm:ss" in a static buffer that every call overwrites.
char* getTimeString();

/// min <= value <= max.
bool valueInRange(float value, float min, float max);

/// The leading decimal integer of a value (optional sign, digits), 0 when there is none;
/// held at the ends of the int range.
int leadingInt(const std::string& value);
/// The leading decimal number of a value (sign, digits, point, exponent), 0 when there is none.
float leadingFloat(const std::string& value);

} // namespace qs

#endif

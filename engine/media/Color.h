#ifndef QS_COLOR_H
#define QS_COLOR_H

namespace qs {

/// The engine's colours; CUSTOM means the user keeps its own red, green and blue.
enum Color : int {
    BLACK = 0,
    RED,
    GREEN,
    YELLOW,
    BLUE,
    MAGENTA,
    CYAN,
    WHITE,
    CUSTOM,
};

} // namespace qs

#endif

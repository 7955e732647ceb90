#ifndef QS_EVENT_PATH_H
#define QS_EVENT_PATH_H

#include <string>

#include "core/Event.h"
#include "path/Path.h"

namespace qs {

const std::string EVENT_TYPE_PATH = "qs-path";

/// The result of a path search, handed straight to the object that asked for it.
class EventPath : public Event {
public:
    /// An empty path; the result is NO_PATH until set.
    EventPath();
    explicit EventPath(Path init_path);

    /// A PathFindResult: NO_PATH or PATH_FOUND when delivered.
    void setResult(int new_result);
    int getResult() const;
    void setPath(Path new_path);
    Path getPath() const;

private:
    int result; ///< a PathFindResult
    Path path;  ///< empty unless the result is PATH_FOUND
};

} // namespace qs

#endif

/*
 * Bundles a search's outcome with its route as one event. Giving a path does not change the
 * result, so a sender sets both.
 */
#include "path/EventPath.h"

#include <utility>

namespace qs {

EventPath::EventPath() : result(NO_PATH) {
    setType(EVENT_TYPE_PATH);
}

EventPath::EventPath(Path init_path) : result(NO_PATH), path(std::move(init_path)) {
    setType(EVENT_TYPE_PATH);
}

void EventPath::setResult(int new_result) {
    result = new_result;
}

int EventPath::getResult() const {
    return result;
}

void EventPath::setPath(Path new_path) {
    path = std::move(new_path);
}

Path EventPath::getPath() const {
    return path;
}

} // namespace qs

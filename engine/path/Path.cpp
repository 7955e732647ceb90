/*
 * Keeps an ordered list of positions and an index that moves along it towards the node count,
 * which stands for the end. The getters answer (0, 0) where no node exists, so callers ask atEnd()
 * to tell that from a real node at the origin.
 */
#include "path/Path.h"

#include <string>
#include <utility>

#include "core/utility.h"
#include "media/DisplayManager.h"

namespace qs {

Path::Path() : index(0) {}

void Path::setNodes(std::vector<Vector> new_nodes) {
    nodes = std::move(new_nodes);
}

std::vector<Vector> Path::getNodes() const {
    return nodes;
}

int Path::setIndex(int new_index) {
    // With three nodes 0 to 2 pass and 3 is refused; an empty path refuses even 0.
    if (new_index < 0 || new_index >= static_cast<int>(nodes.size())) return -1;
    index = new_index;
    return 0;
}

int Path::getIndex() const {
    return index;
}

bool Path::atEnd() const {
    return index >= static_cast<int>(nodes.size());
}

Vector Path::getCurrent() const {
    return atEnd() ? Vector() : nodes[index];
}

Vector Path::getPrevious() const {
    if (index < 1 || nodes.empty()) return Vector();
    // Replacing the nodes may leave the index past the new end.
    if (atEnd()) return nodes.back();
    return nodes[index - 1];
}

Vector Path::getLast() const {
    return nodes.empty() ? Vector() : nodes.back();
}

Path Path::operator++(int) {
    if (!atEnd()) ++index;
    return *this;
}

int Path::draw(Color color) const {
    DisplayManager& display = DisplayManager::getInstance();
    int result = 0;
    // The index is never negative, so the cast cannot wrap.
    for (std::size_t i = static_cast<std::size_t>(index); i < nodes.size(); ++i)
        result += display.drawCharacter(nodes[i], '.', color);
    return result;
}

std::string toString(Path p) {
    std::string text;
    for (const Vector& node : p.getNodes())
        text += toString(node.getX()) + " " + toString(node.getY()) + "|";
    return text;
}

} // namespace qs

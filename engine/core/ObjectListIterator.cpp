/*
 * Walks an object list by index without owning it, treating a null list as empty. The list may
 * change during a walk, but removing an item at or before the position makes the following ones
 * slide past it.
 */
#include "core/ObjectListIterator.h"

namespace qs {

ObjectListIterator::ObjectListIterator(const ObjectList* p_l) : index(0), p_list(nullptr) {
    setList(p_l);
}

// Takes over the list but not the position: the walk restarts at the first item.
ObjectListIterator& ObjectListIterator::operator=(const ObjectListIterator& rhs) {
    if (this != &rhs) setList(rhs.p_list);
    return *this;
}

void ObjectListIterator::setList(const ObjectList* p_l) {
    p_list = p_l;
    index = 0;
}

void ObjectListIterator::first() {
    index = 0;
}

void ObjectListIterator::last() {
    index = p_list ? p_list->getCount() - 1 : -1;
}

void ObjectListIterator::next() {
    int count = p_list ? p_list->getCount() : 0;
    if (index < count) index++;
}

bool ObjectListIterator::isDone() const {
    return index >= (p_list ? p_list->getCount() : 0);
}

Object* ObjectListIterator::currentObject() const {
    if (!p_list || index < 0 || index >= p_list->getCount()) return nullptr;
    return (*p_list)[index];
}

} // namespace qs

/*
 * Implements the growable pointer array on the C heap, so growth can go through realloc. The first
 * `count` slots of p_item hold defined values, and `count` never exceeds `max_count`. A failed
 * allocation on construction or assignment leaves an empty list of capacity 0 instead of throwing,
 * and a later insert tries again. An insert may move the block, so a reference taken from
 * operator[] must not be kept across one.
 */
#include "core/ObjectList.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace qs {

namespace {

Object** allocate(int slots) {
    // At least one slot is asked for, because malloc(0) may return null and would pass for a
    // failure.
    return static_cast<Object**>(std::malloc(sizeof(Object*) * (slots > 0 ? slots : 1)));
}

} // namespace

ObjectList::ObjectList() : count(0), max_count(1), p_item(allocate(1)) {
    if (!p_item) max_count = 0;
}

// The pointer must start null, since the assignment frees it before allocating.
ObjectList::ObjectList(const ObjectList& other) : count(0), max_count(0), p_item(nullptr) {
    *this = other;
}

ObjectList::~ObjectList() {
    std::free(p_item);
}

ObjectList& ObjectList::operator=(const ObjectList& rhs) {
    // Without this test the free below would release the very items about to be copied.
    if (this == &rhs) return *this;
    std::free(p_item);
    p_item = allocate(rhs.max_count);
    if (!p_item) {
        count = max_count = 0;
        return *this;
    }
    // Only the slots in use hold defined values; the rest need not be copied.
    if (rhs.count > 0) std::memcpy(p_item, rhs.p_item, sizeof(Object*) * rhs.count);
    count = rhs.count;
    max_count = rhs.max_count;
    return *this;
}

int ObjectList::insert(Object* p_o) {
    if (!p_o) return -1;
    if (count == max_count) {
        // Capacity runs 1, 2, 4, 8; doubling would never lift a capacity of 0, so that case
        // restarts at 1.
        int new_max = max_count > 0 ? 2 * max_count : 1;
        void* grown = std::realloc(p_item, sizeof(Object*) * new_max);
        // On failure the old block is still valid and still in p_item, so the list stays as it
        // was.
        if (!grown) return -1;
        p_item = static_cast<Object**>(grown);
        max_count = new_max;
    }
    p_item[count++] = p_o;
    return 0;
}

void ObjectList::erase(int index) {
    // With 5 items and index 1, the 3 items behind it move down one slot. The index is not checked
    // here; callers pass one they have just found.
    std::memmove(p_item + index, p_item + index + 1, sizeof(Object*) * (count - index - 1));
    count--;
}

int ObjectList::remove(Object* p_o) {
    for (int i = 0; i < count; i++) {
        if (p_item[i] == p_o) {
            erase(i);
            return 0;
        }
    }
    return -1;
}

int ObjectList::removeFromBack(Object* p_o) {
    for (int i = count - 1; i >= 0; i--) {
        if (p_item[i] == p_o) {
            erase(i);
            return 0;
        }
    }
    return -1;
}

void ObjectList::clear() {
    count = 0;
}

Object*& ObjectList::operator[](int index) {
    if (index < 0 || index >= count) throw std::out_of_range("Invalid index!");
    return p_item[index];
}

Object* const& ObjectList::operator[](int index) const {
    if (index < 0 || index >= count) throw std::out_of_range("Invalid index!");
    return p_item[index];
}

bool ObjectList::operator==(const ObjectList& other) const {
    if (count != other.count) return false;
    for (int i = 0; i < count; i++)
        if (p_item[i] != other.p_item[i]) return false;
    return true;
}

bool ObjectList::operator!=(const ObjectList& other) const {
    return !(*this == other);
}

ObjectList ObjectList::operator+(ObjectList other) const {
    ObjectList sum(*this);
    sum += other;
    return sum;
}

ObjectList& ObjectList::operator+=(const ObjectList& other) {
    // Appending a list to itself appends the items it held at the start, once.
    int n = other.count;
    // other.p_item is read afresh at each step, because appending a list to itself may move its
    // block.
    for (int i = 0; i < n; i++) insert(other.p_item[i]);
    return *this;
}

} // namespace qs

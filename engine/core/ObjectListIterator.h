#ifndef QS_OBJECT_LIST_ITERATOR_H
#define QS_OBJECT_LIST_ITERATOR_H

#include "core/ObjectList.h"

namespace qs {

/// An index over an object list; reads the list's count afresh at every step.
class ObjectListIterator {
public:
    explicit ObjectListIterator(const ObjectList* p_l);
    ObjectListIterator& operator=(const ObjectListIterator& rhs);

    /// Attaches to a list and goes to its first item.
    void setList(const ObjectList* p_l);
    void first();
    void last();
    /// One item on, never past the end.
    void next();
    bool isDone() const;
    /// The current item, or null when the position is outside the list.
    Object* currentObject() const;

private:
    int index;                ///< the current position
    const ObjectList* p_list; ///< the list walked; not owned
};

} // namespace qs

#endif

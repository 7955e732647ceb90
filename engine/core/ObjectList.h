#ifndef QS_OBJECT_LIST_H
#define QS_OBJECT_LIST_H

namespace qs {

class Object;

/// A growable array of object pointers; never owns the objects.
/// Capacity starts at one and doubles when full; removal keeps the order; duplicates are allowed.
class ObjectList {
public:
    ObjectList();
    ObjectList(const ObjectList& other);
    ~ObjectList();
    ObjectList& operator=(const ObjectList& rhs);

    /// Appends; -1 for a null pointer or when the storage cannot grow.
    int insert(Object* p_o);
    /// Removes the first occurrence; -1 when absent.
    int remove(Object* p_o);
    /// Removes the last occurrence, searching from the back, where the latest appends are; for
    /// an object held once, the same as remove(). -1 when absent.
    int removeFromBack(Object* p_o);
    /// Empties the list, keeping its storage.
    void clear();
    /// Removes every item for which `leaves(item)` is true, in one pass, keeping the order of
    /// the rest; the number removed.
    template <typename Leaves> int removeIf(Leaves leaves) {
        int kept = 0;
        for (int i = 0; i < count; i++)
            if (!leaves(p_item[i])) p_item[kept++] = p_item[i];
        int removed = count - kept;
        count = kept;
        return removed;
    }

    int getCount() const { return count; }
    bool isEmpty() const { return count == 0; }
    bool isFull() const { return count == max_count; }

    /// The item at `index`; throws std::out_of_range("Invalid index!") outside the list.
    Object*& operator[](int index);
    Object* const& operator[](int index) const;

    bool operator==(const ObjectList& other) const;
    bool operator!=(const ObjectList& other) const;
    /// This list's items followed by the other's.
    ObjectList operator+(ObjectList other) const;
    ObjectList& operator+=(const ObjectList& other);

private:
    /// Takes out the item at `index`, keeping the order of the rest.
    void erase(int index);

    int count;       ///< items in use
    int max_count;   ///< capacity
    Object** p_item; ///< the storage, from the C heap
};

} // namespace qs

#endif

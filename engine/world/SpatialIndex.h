#ifndef QS_SPATIAL_INDEX_H
#define QS_SPATIAL_INDEX_H

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/Box.h"

namespace qs {

class Object;

/// A hash grid over the world boxes of the objects of one list, used to answer box queries
/// without scanning the list. It mirrors the list entry for entry: insert() for every append,
/// remove() for every removal, moved() after an indexed object's world box changed. Query
/// results come back in the list's order, so callers see exactly what a scan would give.
///
/// A new object is filed under its place only when the next query comes: objects are made at
/// a default place and put elsewhere at once, and many (particles, objects made solid and then
/// spectral) leave again before anything asks.
class SpatialIndex {
public:
    SpatialIndex();

    void clear();
    /// The object was appended to the list.
    void insert(Object* p_o);
    /// The object's first occurrence was removed from the list.
    void remove(Object* p_o);
    /// The object's world box changed; nothing when it is not indexed.
    void moved(Object* p_o);
    /// Whether the object is indexed.
    bool contains(Object* p_o) const;

    /// Fills `out` with every indexed object whose box may touch `box`, in list order and
    /// each once; false when the index cannot answer and the caller must scan the list.
    bool query(Box box, std::vector<Object*>& out);

    /// Lets every index answer (the default) or makes callers scan, to compare the two.
    static void setEnabled(bool enabled);

private:
    struct Cells {
        int x0, y0, x1, y1; ///< inclusive cell range
    };
    struct Record {
        std::uint64_t stamp; ///< order of the object in the list
        Cells cells;         ///< first and last cells the object is filed under, when not wide
        bool wide;           ///< too large or odd for the grid: looked at by every query
        bool filed;          ///< filed under its place; else waiting in `unfiled`
    };
    struct Entry {
        Object* p_o;
        std::uint64_t stamp;
        int x, y; ///< the cell, to skip hash neighbours
    };
    /// A bucket's first entry, or one after it in the pool.
    struct Node {
        Entry entry;        ///< p_o is null in an empty bucket
        std::uint32_t next; ///< the next node in the pool, of the chain or of the free list
    };
    static const Node EMPTY_BUCKET;

    static bool cellsOf(const Box& box, int max_cells, Cells& cells);
    /// The cells an object with this world box is filed under; false when it is wide.
    static bool filedCellsOf(const Box& box, Cells& cells);
    std::size_t bucketOf(int x, int y) const;
    void link(const Entry& entry);
    void file(Object* p_o, Record& record, const Box& world_box);
    void unfile(Object* p_o, const Record& record);
    void grow();
    /// Files every object that waits, under the place it has now.
    void fileWaiting();
    /// Drops the entries of `unfiled` that no longer wait, and repeated ones.
    void pruneWaiting();

    /// Cells hashed into a power-of-two table of buckets, each holding its first entry and
    /// chaining the rest through one pool, so the memory stays at the most entries held at
    /// once. (A vector per bucket kept the most that bucket had ever held, which crept up as
    /// objects came and went at random places.)
    std::vector<Node> buckets;
    std::vector<Node> pool;                      ///< entries after their bucket's first
    std::uint32_t free_nodes;                    ///< first free node of the pool
    std::vector<Entry> wide_entries;             ///< wide objects, in stamp order
    std::unordered_map<Object*, Record> records; ///< every indexed object
    /// Objects inserted since the last query, not yet filed; may still name objects that left
    /// (or, with a reused address, came again), which records tell apart.
    std::vector<Object*> unfiled;
    std::size_t entry_count;            ///< entries in all buckets
    std::uint64_t next_stamp;           ///< stamp of the next append
    std::size_t list_count;             ///< entries of the mirrored list
    bool duplicated;                    ///< an object was appended twice: scan until empty
    mutable std::vector<Entry> scratch; ///< query workspace
    static bool enabled;                ///< whether queries are answered
};

} // namespace qs

#endif

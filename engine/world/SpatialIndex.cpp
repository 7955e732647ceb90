#include "world/SpatialIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "world/geometry.h"

namespace qs {

namespace {

const std::size_t INITIAL_BUCKETS = 1024;
// An object filed under more cells than this is cheaper to look at on every query.
const int MAX_OBJECT_CELLS = 64;
// Objects are filed under every other cell that their box touches, on both axes, from the
// first: a query that looks at one cell more before its own on each axis still meets every
// object touching its cells, and an object under two cells wide and high is filed once.
const int FILING_STRIDE = 2;
// A query box over more cells than this is cheaper to answer with a scan.
const int MAX_QUERY_CELLS = 256;
// Beyond this, floor() to int is no longer exact or safe.
const float MAX_COORDINATE = 1.0e8f;
// The end of a chain.
const std::uint32_t NO_NODE = std::numeric_limits<std::uint32_t>::max();

} // namespace

bool SpatialIndex::enabled = true;

void SpatialIndex::setEnabled(bool new_enabled) {
    enabled = new_enabled;
}

const SpatialIndex::Node SpatialIndex::EMPTY_BUCKET = {Entry{nullptr, 0, 0, 0}, NO_NODE};

SpatialIndex::SpatialIndex()
    : buckets(INITIAL_BUCKETS, EMPTY_BUCKET), free_nodes(NO_NODE), entry_count(0), next_stamp(0),
      list_count(0), duplicated(false) {}

void SpatialIndex::clear() {
    // Lists empty out often (an object made solid, then spectral): skip the table then.
    if (entry_count > 0) {
        std::fill(buckets.begin(), buckets.end(), EMPTY_BUCKET);
        pool.clear();
        free_nodes = NO_NODE;
    }
    wide_entries.clear();
    // Clearing a map costs its whole table even when it is empty; lists empty out often.
    if (!records.empty()) records.clear();
    unfiled.clear();
    entry_count = 0;
    list_count = 0;
    duplicated = false;
}

// Turns a box into an inclusive range of cells, or returns false when the box is unsuitable or
// covers too many. A box at (2.5, 3) sized 2 by 1 ends at (4.5, 4), so it takes columns 2 to 4 and
// rows 3 to 4, six cells. After false the cells may be unset.
bool SpatialIndex::cellsOf(const Box& box, int max_cells, Cells& cells) {
    // The same float sums as boxIntersectsBox, so a box's cells hold every point it touches.
    float x0 = box.getCorner().getX();
    float y0 = box.getCorner().getY();
    float x1 = x0 + box.getHorizontal();
    float y1 = y0 + box.getVertical();
    // Written as a negated test so that NaN, which fails every comparison, is turned away too; the
    // next check works the same way.
    if (!(box.getHorizontal() >= 0 && box.getVertical() >= 0)) return false;
    if (!(std::fabs(x0) < MAX_COORDINATE && std::fabs(x1) < MAX_COORDINATE &&
          std::fabs(y0) < MAX_COORDINATE && std::fabs(y1) < MAX_COORDINATE))
        return false;
    cells.x0 = static_cast<int>(std::floor(x0));
    cells.y0 = static_cast<int>(std::floor(y0));
    cells.x1 = static_cast<int>(std::floor(x1));
    cells.y1 = static_cast<int>(std::floor(y1));
    // Each side can reach about 200 million cells, so the product needs 64 bits.
    long long count = static_cast<long long>(cells.x1 - cells.x0 + 1) * (cells.y1 - cells.y0 + 1);
    return count <= max_cells;
}

bool SpatialIndex::filedCellsOf(const Box& box, Cells& cells) {
    if (!cellsOf(box, std::numeric_limits<int>::max(), cells)) return false;
    int columns = (cells.x1 - cells.x0) / FILING_STRIDE;
    int rows = (cells.y1 - cells.y0) / FILING_STRIDE;
    cells.x1 = cells.x0 + columns * FILING_STRIDE;
    cells.y1 = cells.y0 + rows * FILING_STRIDE;
    return (static_cast<long long>(columns) + 1) * (rows + 1) <= MAX_OBJECT_CELLS;
}

// Unsigned arithmetic makes negative cells wrap in a defined way. Different cells may share a
// bucket, which is why entries carry their cell.
std::size_t SpatialIndex::bucketOf(int x, int y) const {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    return (h ^ (h >> 15)) & (buckets.size() - 1);
}

void SpatialIndex::link(const Entry& entry) {
    Node& bucket = buckets[bucketOf(entry.x, entry.y)];
    if (!bucket.entry.p_o) {
        bucket.entry = entry;
        return;
    }
    std::uint32_t at = free_nodes;
    if (at != NO_NODE) {
        free_nodes = pool[at].next;
        pool[at] = Node{entry, bucket.next};
    } else {
        at = static_cast<std::uint32_t>(pool.size());
        pool.push_back(Node{entry, bucket.next});
    }
    bucket.next = at;
}

void SpatialIndex::file(Object* p_o, Record& record, const Box& world_box) {
    record.wide = !filedCellsOf(world_box, record.cells);
    if (record.wide) {
        Entry entry{p_o, record.stamp, 0, 0};
        auto at =
            std::lower_bound(wide_entries.begin(), wide_entries.end(), entry,
                             [](const Entry& a, const Entry& b) { return a.stamp < b.stamp; });
        wide_entries.insert(at, entry);
        return;
    }
    const Cells& c = record.cells;
    for (int y = c.y0; y <= c.y1; y += FILING_STRIDE) {
        for (int x = c.x0; x <= c.x1; x += FILING_STRIDE) {
            link(Entry{p_o, record.stamp, x, y});
            entry_count++;
        }
    }
    if (entry_count > 2 * buckets.size()) grow();
}

void SpatialIndex::unfile(Object* p_o, const Record& record) {
    if (record.wide) {
        for (auto it = wide_entries.begin(); it != wide_entries.end(); ++it) {
            if (it->p_o == p_o) {
                wide_entries.erase(it);
                return;
            }
        }
        return;
    }
    const Cells& c = record.cells;
    for (int y = c.y0; y <= c.y1; y += FILING_STRIDE) {
        for (int x = c.x0; x <= c.x1; x += FILING_STRIDE) {
            auto is_it = [&](const Entry& e) { return e.p_o == p_o && e.x == x && e.y == y; };
            Node& bucket = buckets[bucketOf(x, y)];
            std::uint32_t* p_link = &bucket.next;
            if (is_it(bucket.entry)) {
                // The next one, if any, takes the bucket's own place.
                if (bucket.next == NO_NODE) {
                    bucket.entry.p_o = nullptr;
                    entry_count--;
                    continue;
                }
                bucket.entry = pool[bucket.next].entry;
            } else {
                while (*p_link != NO_NODE && !is_it(pool[*p_link].entry))
                    p_link = &pool[*p_link].next;
                if (*p_link == NO_NODE) continue;
            }
            std::uint32_t at = *p_link;
            *p_link = pool[at].next;
            pool[at].next = free_nodes;
            free_nodes = at;
            entry_count--;
        }
    }
}

void SpatialIndex::grow() {
    std::vector<Node> old(buckets.size() * 2, EMPTY_BUCKET);
    old.swap(buckets);
    std::vector<Node> old_pool;
    old_pool.swap(pool);
    free_nodes = NO_NODE;
    for (const Node& bucket : old) {
        if (!bucket.entry.p_o) continue;
        link(bucket.entry);
        for (std::uint32_t at = bucket.next; at != NO_NODE; at = old_pool[at].next)
            link(old_pool[at].entry);
    }
}

void SpatialIndex::insert(Object* p_o) {
    list_count++;
    if (records.count(p_o)) {
        // The list now holds the object twice; per-object records cannot say which entry a
        // removal takes, so scans answer until the list is empty again.
        duplicated = true;
        return;
    }
    records.emplace(p_o, Record{next_stamp++, Cells{0, 0, 0, 0}, false, false});
    unfiled.push_back(p_o);
    if (unfiled.size() > 2 * records.size() + 64) pruneWaiting();
}

void SpatialIndex::remove(Object* p_o) {
    if (list_count > 0) list_count--;
    auto it = records.find(p_o);
    if (it != records.end()) {
        if (it->second.filed) unfile(p_o, it->second);
        records.erase(it);
    }
    if (list_count == 0) clear();
}

void SpatialIndex::fileWaiting() {
    for (Object* p_o : unfiled) {
        auto it = records.find(p_o);
        if (it == records.end() || it->second.filed) continue;
        file(p_o, it->second, getWorldBox(p_o));
        it->second.filed = true;
    }
    unfiled.clear();
}

void SpatialIndex::pruneWaiting() {
    std::size_t kept = 0;
    for (Object* p_o : unfiled) {
        auto it = records.find(p_o);
        // Marked filed for the moment, so that a repeated entry is dropped too.
        if (it == records.end() || it->second.filed) continue;
        it->second.filed = true;
        unfiled[kept++] = p_o;
    }
    unfiled.resize(kept);
    for (Object* p_o : unfiled) records.find(p_o)->second.filed = false;
}

void SpatialIndex::moved(Object* p_o) {
    auto it = records.find(p_o);
    if (it == records.end()) return;
    Record& record = it->second;
    if (!record.filed) return; // filed where it is when the next query comes
    Box world_box = getWorldBox(p_o);
    Cells cells;
    bool wide = !filedCellsOf(world_box, cells);
    if (!wide && !record.wide && cells.x0 == record.cells.x0 && cells.y0 == record.cells.y0 &&
        cells.x1 == record.cells.x1 && cells.y1 == record.cells.y1)
        return;
    unfile(p_o, record);
    file(p_o, record, world_box);
}

bool SpatialIndex::contains(Object* p_o) const {
    return records.count(p_o) != 0;
}

bool SpatialIndex::query(Box box, std::vector<Object*>& out) {
    out.clear();
    if (!enabled || duplicated) return false;
    Cells q;
    if (!cellsOf(box, MAX_QUERY_CELLS, q)) return false;
    if (!unfiled.empty()) fileWaiting();

    scratch.clear();
    for (int y = q.y0 - (FILING_STRIDE - 1); y <= q.y1; y++) {
        for (int x = q.x0 - (FILING_STRIDE - 1); x <= q.x1; x++) {
            const Node& bucket = buckets[bucketOf(x, y)];
            if (!bucket.entry.p_o) continue;
            if (bucket.entry.x == x && bucket.entry.y == y) scratch.push_back(bucket.entry);
            for (std::uint32_t at = bucket.next; at != NO_NODE; at = pool[at].next) {
                const Entry& entry = pool[at].entry;
                if (entry.x == x && entry.y == y) scratch.push_back(entry);
            }
        }
    }
    scratch.insert(scratch.end(), wide_entries.begin(), wide_entries.end());

    auto by_stamp = [](const Entry& a, const Entry& b) { return a.stamp < b.stamp; };
    std::sort(scratch.begin(), scratch.end(), by_stamp);
    std::uint64_t last = 0;
    bool any = false;
    for (const Entry& entry : scratch) {
        if (any && entry.stamp == last) continue;
        out.push_back(entry.p_o);
        last = entry.stamp;
        any = true;
    }
    return true;
}

} // namespace qs

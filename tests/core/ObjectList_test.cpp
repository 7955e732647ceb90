/*
 * Checks the object list and its iterator on made-up pointers that stand for small numbers. fake()
 * turns a number into an address, listOf() builds a list from numbers and idsOf() turns a list
 * back, so expectations read as plain sequences. The iterator tests change the list during a walk
 * and step past both ends.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"

namespace {

// The lists never touch the objects, so distinct addresses are all the tests need.
qs::Object* fake(int n) {
    // Ids start at 1, since fake(0) would be the null pointer, which insert() refuses. idsOf()
    // divides by the same 16.
    return reinterpret_cast<qs::Object*>(static_cast<std::uintptr_t>(16 * n));
}

qs::ObjectList listOf(std::initializer_list<int> ids) {
    qs::ObjectList list;
    for (int id : ids) list.insert(fake(id));
    return list;
}

std::vector<int> idsOf(const qs::ObjectList& list) {
    std::vector<int> ids;
    for (int i = 0; i < list.getCount(); i++)
        ids.push_back(static_cast<int>(reinterpret_cast<std::uintptr_t>(list[i]) / 16));
    return ids;
}

TEST(ObjectList, CapacityDoublesAndNeverShrinks) {
    qs::ObjectList list;
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.isFull());
    // Capacity is visible through isFull: full exactly at 1, 2, 4, 8 items.
    std::vector<int> full_at;
    // A full list doubles on the next insert: the third item takes the capacity from 2 to 4, so 3
    // is not in the result. The ninth item brings it to 16.
    for (int n = 1; n <= 9; n++) {
        list.insert(fake(n));
        if (list.isFull()) full_at.push_back(n);
    }
    EXPECT_EQ(full_at, (std::vector<int>{1, 2, 4, 8}));

    list.clear();
    EXPECT_EQ(list.getCount(), 0);
    for (int n = 1; n <= 15; n++) list.insert(fake(n));
    EXPECT_FALSE(list.isFull()) << "clear keeps the capacity of 16";
    list.insert(fake(16));
    EXPECT_TRUE(list.isFull());
}

TEST(ObjectList, InsertRemoveAndDuplicates) {
    qs::ObjectList list;
    EXPECT_EQ(list.insert(nullptr), -1);
    EXPECT_EQ(list.getCount(), 0);

    list = listOf({1, 2, 1, 3});
    EXPECT_EQ(list.remove(fake(1)), 0);
    EXPECT_EQ(idsOf(list), (std::vector<int>{2, 1, 3})) << "only the first occurrence goes";
    EXPECT_EQ(list.remove(fake(9)), -1);
    EXPECT_EQ(idsOf(list), (std::vector<int>{2, 1, 3}));

    list = listOf({1, 2, 1, 3});
    EXPECT_EQ(list.removeFromBack(fake(1)), 0);
    EXPECT_EQ(idsOf(list), (std::vector<int>{1, 2, 3})) << "from the back, the last goes";
    EXPECT_EQ(list.removeFromBack(fake(9)), -1);
    // The 1 left over is at the front, so the search from the back has to reach index 0.
    EXPECT_EQ(list.removeFromBack(fake(1)), 0);
    EXPECT_EQ(idsOf(list), (std::vector<int>{2, 3}));
}

TEST(ObjectList, IndexThrowsOutside) {
    qs::ObjectList list = listOf({1, 2});
    // With two items, 2 is the first index outside. ADD_FAILURE does not end the test, so the
    // remaining indices are still tried.
    for (int bad : {-1, 2, 100}) {
        try {
            list[bad];
            ADD_FAILURE() << "no exception for index " << bad;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Invalid index!");
        }
    }
    // Indexing gives a reference, so an item can be replaced in place.
    list[1] = fake(7);
    EXPECT_EQ(idsOf(list), (std::vector<int>{1, 7}));
}

TEST(ObjectList, CopiesSumsAndEquality) {
    qs::ObjectList a = listOf({1, 2});
    qs::ObjectList b = listOf({3});
    qs::ObjectList copy(a);
    EXPECT_EQ(copy, a);
    copy.insert(fake(4));
    EXPECT_NE(copy, a);
    EXPECT_EQ(a.getCount(), 2) << "a copy has storage of its own";

    EXPECT_EQ(idsOf(a + b), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(idsOf(a), (std::vector<int>{1, 2}));
    EXPECT_EQ(idsOf(b), (std::vector<int>{3}));
    EXPECT_EQ(idsOf(a + a), (std::vector<int>{1, 2, 1, 2}));

    a += b;
    EXPECT_EQ(idsOf(a), (std::vector<int>{1, 2, 3}));
    // The source grows while it is read. Only the three items present at the start may be
    // appended; following the growing count would not end.
    a += a;
    EXPECT_EQ(idsOf(a), (std::vector<int>{1, 2, 3, 1, 2, 3}));

    a = a;
    EXPECT_EQ(a.getCount(), 6);
    EXPECT_NE(listOf({1, 2}), listOf({2, 1}));
}

TEST(ObjectListIterator, WalksAndReadsCountAfresh) {
    qs::ObjectList list = listOf({1, 2, 3});
    std::vector<qs::Object*> seen;
    // The list goes from {1, 2, 3} to {1, 2, 3, 4} at the first item and to {1, 3, 4} at the
    // second. Position 1 then holds 3, and next() moves on to position 2, which is 4.
    for (qs::ObjectListIterator li(&list); !li.isDone(); li.next()) {
        seen.push_back(li.currentObject());
        if (seen.size() == 1) list.insert(fake(4)); // items added while walking are visited
        if (seen.size() == 2)
            list.remove(fake(2)); // the item that moves into the current place is skipped
    }
    EXPECT_EQ(seen, (std::vector<qs::Object*>{fake(1), fake(2), fake(4)}));
}

TEST(ObjectListIterator, Ends) {
    qs::ObjectList list = listOf({1});
    qs::ObjectListIterator li(&list);
    li.next();
    li.next();
    EXPECT_TRUE(li.isDone());
    EXPECT_EQ(li.currentObject(), nullptr);

    qs::ObjectList empty;
    qs::ObjectListIterator le(&empty);
    le.last();
    EXPECT_FALSE(le.isDone()) << "last on an empty list is position -1";
    EXPECT_EQ(le.currentObject(), nullptr);
    le.next();
    EXPECT_TRUE(le.isDone());

    // Brings the iterator back from beyond the end to the last item.
    li.last();
    EXPECT_EQ(li.currentObject(), fake(1));
    le = li;
    EXPECT_EQ(le.currentObject(), fake(1)) << "assignment takes the list, at position 0";
    li.first();
    EXPECT_EQ(li.currentObject(), fake(1));
}

} // namespace

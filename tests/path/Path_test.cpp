// Paths, path events and the text form of a path.
#include <gtest/gtest.h>

#include <vector>

#include "core/Vector.h"
#include "core/utility.h"
#include "path/EventPath.h"
#include "path/Path.h"

namespace {

// The index of the returned path is 0, since setNodes() leaves it alone.
qs::Path pathThrough(std::vector<qs::Vector> nodes) {
    qs::Path path;
    path.setNodes(nodes);
    return path;
}

qs::Path threeNodes() {
    return pathThrough({qs::Vector(1, 1), qs::Vector(2, 1), qs::Vector(3, 2)});
}

// With no nodes, index 0 already equals the node count, so even setIndex(0) is refused and the
// getters fall back to (0, 0).
TEST(Path, EmptyPathIsAtItsEnd) {
    qs::Path path;
    EXPECT_TRUE(path.atEnd());
    EXPECT_EQ(path.getIndex(), 0);
    EXPECT_EQ(path.getCurrent(), qs::Vector(0, 0));
    EXPECT_EQ(path.getPrevious(), qs::Vector(0, 0));
    EXPECT_EQ(path.setIndex(0), -1);
    path++;
    EXPECT_EQ(path.getIndex(), 0);
}

TEST(Path, WalkingPastTheEndStopsAtTheNodeCount) {
    qs::Path path = threeNodes();
    EXPECT_FALSE(path.atEnd());
    EXPECT_EQ(path.getCurrent(), qs::Vector(1, 1));
    // There is no node before the first, so (0, 0) stands in, as it does for the current node at
    // the end.
    EXPECT_EQ(path.getPrevious(), qs::Vector(0, 0));

    qs::Path after = path++;
    EXPECT_EQ(after.getIndex(), 1) << "postfix gives the path after the step";
    EXPECT_EQ(path.getCurrent(), qs::Vector(2, 1));
    EXPECT_EQ(path.getPrevious(), qs::Vector(1, 1));

    // From index 1, three more steps would give 4; the index stops at 3, the node count.
    for (int i = 0; i < 3; ++i) path++;
    EXPECT_EQ(path.getIndex(), 3);
    EXPECT_TRUE(path.atEnd());
    EXPECT_EQ(path.getCurrent(), qs::Vector(0, 0));
    EXPECT_EQ(path.getPrevious(), qs::Vector(3, 2));
    EXPECT_EQ(path.getLast(), qs::Vector(3, 2));
}

TEST(Path, SetIndexAcceptsOnlyExistingNodes) {
    qs::Path path = threeNodes();
    ASSERT_EQ(path.setIndex(1), 0);
    struct Case {
        int index;
        int result;
        int index_after;
    };
    // The cases share one path and run in order: the two refused indexes leave it at 1, then it
    // moves to 2 and back to 0.
    const Case cases[] = {{3, -1, 1}, {-1, -1, 1}, {2, 0, 2}, {0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(path.setIndex(c.index), c.result) << c.index;
        EXPECT_EQ(path.getIndex(), c.index_after) << c.index;
    }

    // Leaves the index at 3, a value that setIndex() itself would refuse.
    for (int i = 0; i < 5; ++i) path++;
    ASSERT_TRUE(path.atEnd());
    EXPECT_EQ(path.setIndex(0), 0) << "a followed path can be rewound";
    EXPECT_EQ(path.getCurrent(), qs::Vector(1, 1));
}

TEST(Path, ReplacingTheNodesKeepsTheIndex) {
    qs::Path path = threeNodes();
    path.setIndex(2);
    // Index 2 now lies beyond the single node. That counts as the end, and getPrevious() gives the
    // last node there is rather than the one at index 1.
    path.setNodes({qs::Vector(7, 7)});
    EXPECT_EQ(path.getIndex(), 2);
    EXPECT_TRUE(path.atEnd());
    EXPECT_EQ(path.getCurrent(), qs::Vector(0, 0));
    EXPECT_EQ(path.getPrevious(), qs::Vector(7, 7));
    path++;
    EXPECT_EQ(path.getIndex(), 2) << "advancing never moves the index";
    EXPECT_EQ(path.getNodes().size(), 1u);
}

TEST(Path, CopiesAreIndependent) {
    qs::Path path = threeNodes();
    qs::Path copy = path;
    // Changes both index and nodes of the copy, so sharing either one would show in the original.
    copy++;
    copy.setNodes({});
    EXPECT_EQ(path.getIndex(), 0);
    EXPECT_EQ(path.getNodes().size(), 3u);
}

TEST(Path, TextListsEveryNodeFromTheFirst) {
    qs::Path path = pathThrough({qs::Vector(1, 2), qs::Vector(3.5f, 4)});
    EXPECT_EQ(qs::toString(path), "1 2|3.5 4|");
    // Moves to the end to show that the text, unlike draw(), ignores the index.
    path++;
    path++;
    ASSERT_TRUE(path.atEnd());
    EXPECT_EQ(qs::toString(path), "1 2|3.5 4|");
    EXPECT_EQ(qs::toString(qs::Path()), "");
    // Numbers keep six significant digits, so 1234567 turns into 1.23457e+06.
    EXPECT_EQ(qs::toString(pathThrough({qs::Vector(-0.25f, 1234567)})), "-0.25 1.23457e+06|");
}

TEST(Path, DrawingWithoutADisplayReportsEachNode) {
    qs::Path path = threeNodes();
    // Each node that cannot be drawn adds -1: three nodes give -3, and two are left after one
    // step.
    EXPECT_EQ(path.draw(qs::RED), -3);
    path++;
    EXPECT_EQ(path.draw(qs::RED), -2) << "only the nodes still ahead are drawn";
    EXPECT_EQ(qs::Path().draw(qs::RED), 0);
}

TEST(EventPath, BothConstructorsMakePathEvents) {
    qs::EventPath empty;
    EXPECT_EQ(empty.getType(), "qs-path");
    EXPECT_EQ(qs::EVENT_TYPE_PATH, "qs-path");
    EXPECT_TRUE(empty.getPath().getNodes().empty());

    qs::EventPath carrying(threeNodes());
    EXPECT_EQ(carrying.getType(), "qs-path");
    EXPECT_EQ(carrying.getPath().getNodes().size(), 3u);

    carrying.setResult(qs::PATH_FOUND);
    // This 2 is the result that the path manager tests expect in their journal entries.
    EXPECT_EQ(carrying.getResult(), 2);
    carrying.setPath(qs::Path());
    EXPECT_TRUE(carrying.getPath().atEnd());

    // Handlers receive a plain Event reference or pointer, so the cast back to EventPath has to
    // work.
    const qs::Event& base = carrying;
    EXPECT_NE(dynamic_cast<const qs::EventPath*>(&base), nullptr);
}

} // namespace

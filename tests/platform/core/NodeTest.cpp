/*
 * Builds small trees of nodes in a Harness and checks what the engine derives from them: sibling
 * order, parent links, lookups of components and paths, and world transforms. Each test changes
 * its tree through setters and reads the result back from the same nodes or their relatives.
 * Positions and angles are mostly compared with a tolerance, while the matrix test asks for exact
 * equality. The last test depends on where its reads stand among its moves, so its lines can't be
 * reordered freely.
 */
#include "platform/math/Euler.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::Harness;

namespace {

// Compares axis by axis, so a failure shows which one is off. The tolerance is absolute; callers
// pass 1e-3 where turned or inverted coordinates lose more precision.
void expectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct Tagged : Component {
    std::string_view className() const override { return "Tagged"; }
};

} // namespace

TEST(NodeHierarchy, SiblingIndexReadAndWrite) {
    Harness h;
    Node& p = h.root("P");
    Node& a = p.addChild("A");
    Node& b = p.addChild("B");
    Node& c = p.addChild("C");
    EXPECT_EQ(c.siblingIndex(), 2);
    // The order goes from A, B, C to C, A, B, so A moves from index 0 to 1.
    c.setSiblingIndex(0);
    EXPECT_EQ(p.child(0), &c);
    EXPECT_EQ(a.siblingIndex(), 1);
    a.setAsLastSibling();
    EXPECT_EQ(p.child(2), &a);
    // The order goes from C, B, A to C, A, B, because 2 is the last index among three children.
    b.setSiblingIndex(99); // clamped
    EXPECT_EQ(b.siblingIndex(), 2);
}

TEST(NodeHierarchy, ReparentKeepingOrNotTheWorldPosition) {
    Harness h;
    Node& from = h.root("From");
    from.setLocalPosition({10, 0, 0});
    Node& to = h.root("To");
    to.setLocalPosition({0, 5, 0});
    to.setLocalEulerAngles({0, 90, 0});
    Node& n = from.addChild("N");
    n.setLocalPosition({1, 0, 0});

    n.setParent(&to, true); // world position kept: the local one changes
    expectNear(n.position(), {11, 0, 0});
    // To is turned by 90 degrees as well as moved, so subtracting its position would not give the
    // local one.
    expectNear(n.localPosition(), to.inverseTransformPoint({11, 0, 0}));
    const glm::vec3 local = n.localPosition();
    n.setParent(&from, false); // local position kept: the world one changes
    // Compared exactly, since a local position that is kept must not pass through any matrix.
    EXPECT_EQ(n.localPosition(), local);
    expectNear(n.position(), from.transformPoint(local));
    n.setParent(&to);
    EXPECT_TRUE(n.isChildOf(to));
    to.setParent(&n); // would make a cycle: refused
    EXPECT_EQ(to.parent(), nullptr);
}

TEST(NodeHierarchy, ComponentLookupsOnAboveAndBelow) {
    Harness h;
    Node& root = h.root("Root");
    Node& mid = root.addChild("Mid");
    Node& leaf = mid.addChild("Leaf");
    Node& hidden = mid.addChild("Hidden");
    auto* top = root.addComponent<Tagged>();
    auto* deep = hidden.addComponent<Tagged>();
    hidden.setActive(false);

    EXPECT_EQ(leaf.getComponentInParent<Tagged>(), top);
    // Without the true argument the search passes over inactive nodes, and the only component
    // below Mid sits on one.
    EXPECT_EQ(mid.getComponentsInChildren<Tagged>().size(), 0u);
    EXPECT_EQ(mid.getComponentInChildren<Tagged>(true), deep);
    // The search includes the node it starts from: root's own component and the one on Hidden make
    // two.
    EXPECT_EQ(root.getComponentsInChildren<Tagged>(true).size(), 2u);
    EXPECT_EQ(h.engine().findObjectsOfType<Tagged>().size(), 1u);
    EXPECT_EQ(h.engine().findObjectsOfType<Tagged>(true).size(), 2u);
    EXPECT_EQ(hidden.getComponentInParent<Tagged>(), top); // its own, inactive one is skipped
    EXPECT_EQ(hidden.getComponentInParent<Tagged>(true), deep);
    // The path given to find starts below the node it is called on, whereas path() begins with the
    // root's own name.
    EXPECT_EQ(root.find("Mid/Hidden"), &hidden);
    EXPECT_EQ(hidden.path(), "Root/Mid/Hidden");
}

TEST(NodeTransform, WorldFollowsParents) {
    Harness h;
    Node& parent = h.root("Parent");
    parent.setLocalPosition({0, 0, 10});
    parent.setLocalEulerAngles({0, 90, 0}); // +z turns towards +x
    parent.setLocalScale({2, 2, 2});
    Node& child = parent.addChild("Child");
    child.setLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then moved by the
    // parent's (0, 0, 10).
    expectNear(child.position(), {2, 0, 10});
    expectNear(child.forward(), {1, 0, 0});
    child.setPosition({0, 0, 0});
    // Seen from the parent the origin lies at (0, 0, -10); turning back gives (10, 0, 0), and
    // dividing by the scale of 2 gives 5.
    expectNear(child.localPosition(), {5, 0, 0}, 1e-3f);
    expectNear(child.lossyScale(), {2, 2, 2});
    expectNear(child.eulerAngles(), {0, 90, 0}, 1e-3f);
    parent.setLocalPosition({0, 0, 0});
    expectNear(child.position(), {0, 0, -10}, 1e-3f); // the child follows its parent
}

// The world matrix is the parents' matrices times translation × rotation × scale, to the last bit,
// for nodes that turn, scale, both or neither, at every depth.
TEST(NodeTransform, WorldMatrixIsTheProductOfTranslationRotationAndScale) {
    struct Case {
        glm::vec3 position, euler, scale;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},   {{3.5f, -2, 0.25f}, {0, 0, 0}, {1, 1, 1}},
        {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},  {{-4, 0.1f, 7}, {0, 0, 0}, {2, 0.5f, 3}},
        {{0.3f, 0.7f, -1.1f}, {33, -71, 12}, {1.5f, 1.5f, 1.5f}}, {{1e3f, -1e-3f, 5}, {0, 0, 180}, {-1, 1, 1}},
    };
    // Takes the rotation from the node and not from the case's angles, so rounding in that
    // conversion is the same on both sides.
    auto reference = [](const Node& n) {
        return glm::translate(glm::mat4(1.0f), n.localPosition()) * glm::mat4_cast(n.localRotation()) *
               glm::scale(glm::mat4(1.0f), n.localScale());
    };
    // Six cases in two roles give 36 trees, and the grandchild reuses top's values to add a third
    // level.
    for (const Case& top : cases)
        for (const Case& below : cases) {
            Harness h;
            Node& parent = h.root("Parent");
            Node& child = parent.addChild("Child");
            Node& grandchild = child.addChild("Grandchild");
            for (auto [node, c] : {std::pair{&parent, top}, {&child, below}, {&grandchild, top}}) {
                node->setLocalPosition(c.position);
                node->setLocalEulerAngles(c.euler);
                node->setLocalScale(c.scale);
            }
            // The grouping matters for an exact match, because float products are not associative:
            // this is (parent * child) * grandchild, built from the top down.
            const glm::mat4 want = reference(parent) * reference(child) * reference(grandchild);
            EXPECT_EQ(grandchild.localToWorld(), want);
            EXPECT_EQ(child.localToWorld(), reference(parent) * reference(child));
        }
}

// A node that moves twice before anyone reads it tells its children only once; children that
// join it in between, or whose parent is moved above them, still follow every move.
TEST(NodeTransform, ChildrenFollowRepeatedMovesOfADirtyParent) {
    Harness h;
    Node& grand = h.root("Grand");
    Node& parent = grand.addChild("Parent");
    Node& child = parent.addChild("Child");
    Node& late = h.root("Other").addChild("Late");
    late.setLocalPosition({0, 1, 0});
    // These two reads bring the world matrices up to date before the moves begin.
    expectNear(late.position(), {0, 1, 0});
    expectNear(child.position(), {0, 0, 0});
    grand.setLocalPosition({1, 0, 0});
    late.setParent(&parent, false); // joins a parent whose matrix is out of date
    grand.setLocalPosition({2, 0, 0});
    parent.setLocalPosition({0, 0, 3});
    // Only Grand's latest x of 2 counts, together with Parent's z of 3; the 1 it replaced must
    // leave no trace.
    expectNear(child.position(), {2, 0, 3});
    expectNear(late.position(), {2, 1, 3});
    // Nothing reads a position between these two moves, so the second one meets nodes already out
    // of date, and the result must still be 6 and not 5.
    grand.setLocalPosition({5, 0, 0});
    grand.setLocalPosition({6, 0, 0});
    expectNear(late.position(), {6, 1, 3});
    expectNear(child.position(), {6, 0, 3});
}

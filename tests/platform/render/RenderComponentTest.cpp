/*
 * Checks the built-in meshes and the renderer, line, animator and light components. The mesh tests
 * walk the vertex and index lists directly, while the component tests put a component on a harness
 * node, drive it through its setters or by running frames, and read the result back. Wrong input
 * is expected to log an error and leave the state as it was, so several tests look at both the log
 * and the value.
 */
#include "platform/core/ComponentRegistry.h"
#include "platform/render/RenderComponents.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::Harness;

// The sizes are what node scales build on: the box, for instance, is 1 wide, while cylinder,
// capsule and cone are 2 high and the plane is 10 by 10. The plane and the quad have no thickness,
// so their minimum and maximum agree on one axis.
TEST(PrimitiveMeshes, SizesAndOutwardFaces) {
    struct Case {
        PrimitiveMesh mesh;
        glm::vec3 min, max;
    } cases[] = {
        {PrimitiveMesh::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {PrimitiveMesh::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {PrimitiveMesh::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
        {PrimitiveMesh::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
        {PrimitiveMesh::Cone, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(primitiveMeshName(c.mesh)));
        const Mesh& m = primitiveMesh(c.mesh);
        ASSERT_FALSE(m.indices.empty());
        // The loop below reads three indices at a time, so a list that is not a multiple of three
        // would make it read past the end. The assert stops the test first.
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // Positions and normals are looked up with the same index, so both lists must be equally
        // long.
        ASSERT_EQ(m.positions.size(), m.normals.size());
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m.bounds.min[k], c.min[k], 1e-4f);
            EXPECT_NEAR(m.bounds.max[k], c.max[k], 1e-4f);
        }
        // Every triangle winds counter-clockwise seen from the side its normals point to.
        int wrong = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const glm::vec3 &p0 = m.positions[m.indices[i]], &p1 = m.positions[m.indices[i + 1]],
                            &p2 = m.positions[m.indices[i + 2]];
            // For counter-clockwise corners the cross product points towards the viewer. Its
            // length is twice the triangle's area, so a triangle with no area has no usable
            // direction and is skipped next.
            const glm::vec3 face = glm::cross(p1 - p0, p2 - p0);
            if (glm::length(face) < 1e-7f) continue; // the poles of round shapes
            // The sum need not be normalised because only the sign of the dot product counts.
            // Adding all three corners evens out the smooth normals of round shapes.
            const glm::vec3 n =
                m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
            if (glm::dot(face, n) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// The allowed radius 0.25 * (1 - y) is 0.5 at the base (y -1), 0.25 at y 0 and zero at the tip (y
// 1).
TEST(PrimitiveMeshes, TheConeNarrowsToItsPointAtTheTop) {
    const Mesh& m = primitiveMesh(PrimitiveMesh::Cone);
    int top = 0;
    for (const glm::vec3& p : m.positions) {
        // Half as wide halfway up, nothing at the top.
        EXPECT_LE(glm::length(glm::vec2(p.x, p.z)), 0.25f * (1.0f - p.y) + 1e-5f) << p.y;
        if (p.y > 0.999f) ++top;
    }
    // The limit above would also hold for a cone cut off below its tip, so at least one vertex has
    // to be at the top.
    EXPECT_GT(top, 0);
}

TEST(MeshRenderer, BoundsFollowTheNode) {
    Harness h;
    Node& n = h.root("Crate");
    n.setPosition({10, 0, 0});
    n.setLocalScale({2, 4, 2});
    auto* r = n.addComponent<MeshRenderer>();
    // The default mesh reaches 0.5 from its centre. Scaled by 2 and moved to x 10 it spans 9 to
    // 11, and scaled by 4 in height it spans -2 to 2.
    const Aabb b = r->bounds();
    EXPECT_NEAR(b.min.x, 9.0f, 1e-5f);
    EXPECT_NEAR(b.max.x, 11.0f, 1e-5f);
    EXPECT_NEAR(b.min.y, -2.0f, 1e-5f);
    EXPECT_NEAR(b.max.y, 2.0f, 1e-5f);
}

TEST(LineRenderer, PointsByIndex) {
    Harness h;
    auto* line = h.root("Guide").addComponent<LineRenderer>();
    line->setPositionCount(3);
    line->setPosition(2, {1, 2, 3});
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->getPosition(2), glm::vec3(1, 2, 3));
    // Raising the count fills the new points with zeros, so a point that was never set can be
    // read.
    EXPECT_EQ(line->getPosition(0), glm::vec3(0.0f));
    EXPECT_EQ(h.errorCount(), 0);
}

TEST(LineRenderer, AnIndexOutsideThePointsIsReportedAndIgnored) {
    Harness h;
    auto* line = h.root("Guide").addComponent<LineRenderer>();
    line->setPositionCount(2);
    line->setPosition(5, {1, 1, 1});
    line->setPosition(-1, {1, 1, 1});
    EXPECT_EQ(line->positionCount(), 2);
    // Counted before getPosition(5) is called, so the two errors belong to the two setPosition
    // calls alone. Neither call made the list longer.
    EXPECT_EQ(h.errorCount(), 2);
    EXPECT_EQ(line->getPosition(5), glm::vec3(0.0f));
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Node& n = h.root("Menu");
        // The node is inactive while the component is added and filled, so the animator first
        // becomes active with its states and parameters in place. Otherwise it could start without
        // a first state to enter.
        n.setActive(false);
        anim = n.addComponent<Animator>();
        anim->states = {"Main", "FlightLearning"};
        anim->parameters = {{"Moving", false}};
        n.setActive(true);
    }
    Harness h;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, StartsInItsFirstState) {
    EXPECT_EQ(anim->currentState(), "Main");
}

TEST_F(AnimatorTest, PlaysAStateByName) {
    // Lets time pass in the first state, so that the zero checked below shows that play() restarts
    // the state's clock.
    h.frames(10);
    anim->play("FlightLearning");
    EXPECT_TRUE(anim->isInState("FlightLearning"));
    EXPECT_FLOAT_EQ(anim->stateTime(), 0.0f);
}

TEST_F(AnimatorTest, AnUnknownStateIsReportedAndTheCurrentOneStays) {
    anim->play("Nowhere");
    EXPECT_EQ(anim->currentState(), "Main");
    EXPECT_TRUE(h.logged("Animator.Play: state \"Nowhere\" could not be found on Menu"));
}

TEST_F(AnimatorTest, BoolParameters) {
    anim->setBool("Moving", true);
    EXPECT_TRUE(anim->getBool("Moving"));
    // Setting an unknown parameter does not create it: the error is logged and reading it
    // afterwards still gives false.
    anim->setBool("Flying", true);
    EXPECT_FALSE(anim->getBool("Flying"));
    EXPECT_TRUE(h.logged("Animator.SetBool: parameter \"Flying\" does not exist on Menu"));
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsPose) {
    h.frames(6);
    const float running = anim->stateTime();
    EXPECT_NEAR(running, 6.0f / 60.0f, 1e-4f);
    anim->setEnabled(false);
    h.frames(6);
    EXPECT_FLOAT_EQ(anim->stateTime(), running);
    anim->setEnabled(true);
    h.frames(6);
    // Six more frames after a restart from zero would only get back to about 0.1 s, so being
    // greater shows that the clock went on from where it was held.
    EXPECT_GT(anim->stateTime(), running);
}

TEST(RenderComponents, KnownByClassNameAfterRegistering) {
    registerRenderComponents();
    // The second call is deliberate: registering again must leave the names usable, because
    // several fixtures and tests each register for themselves.
    registerRenderComponents();
    Harness h;
    Node& n = h.root("Lamp");
    for (const char* name : {"MeshRenderer", "LineRenderer", "Light", "Animator"}) {
        ASSERT_NE(ComponentRegistry::global().find(name), nullptr) << name;
        EXPECT_NE(n.addComponentByName(name), nullptr) << name;
    }
}

// Each value is set on the original before copying and read back from the copy, so a setting that
// instantiate left out would come back as its default.
TEST(Light, CopiesKeepTheirSettings) {
    registerRenderComponents();
    Harness h;
    auto* light = h.root("Glow").addComponent<Light>();
    light->color = {1, 0.5f, 0, 1};
    light->range = 4.0f;
    light->intensity = 2.0f;
    Node& copy = instantiate(light->node());
    auto* c = copy.getComponent<Light>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->color, glm::vec4(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(c->range, 4.0f);
    EXPECT_FLOAT_EQ(c->intensity, 2.0f);
}

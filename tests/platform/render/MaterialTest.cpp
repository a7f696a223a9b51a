/*
 * Checks the named properties of materials, loading them by path, and how renderers share or copy
 * them. A renderer hands out its assigned material through sharedMaterial(), where a change shows
 * on every user, while material() first swaps in a copy that belongs to that renderer alone. The
 * SharedMaterials fixture starts two renderers on one blue material, so a test can change one side
 * and look at the other.
 */
#include "platform/core/FieldAccess.h"
#include "platform/render/RenderComponents.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::Harness;

TEST(Material, StartsWhiteAndKeepsNamedProperties) {
    Material m("Neon");
    EXPECT_EQ(m.color(), glm::vec4(1.0f));
    m.setColor("_EmissionColor", {0.2f, 0.4f, 0.6f, 1.0f});
    m.setVector("_PlayerPosition", {1, 2, 3, 0});
    m.setFloat("_Glossiness", 0.25f);
    EXPECT_EQ(m.getColor("_EmissionColor"), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(m.getVector("_PlayerPosition"), glm::vec4(1, 2, 3, 0));
    EXPECT_FLOAT_EQ(m.getFloat("_Glossiness"), 0.25f);
    EXPECT_TRUE(m.hasProperty("_PlayerPosition"));
    EXPECT_FALSE(m.hasProperty("_Missing"));
    // A missing colour reads as all zeros, not as the white that a new material starts with.
    // Callers that must tell the two apart need hasProperty.
    EXPECT_EQ(m.getColor("_Missing"), glm::vec4(0.0f));
}

TEST(Material, EveryChangeBumpsTheVersion) {
    Material m;
    const auto v0 = m.version();
    m.setColor({1, 0, 0, 1});
    // Only growth is checked, not the size of the step, so users of the version should compare it
    // and not count with it.
    EXPECT_GT(m.version(), v0);
}

TEST(Material, UnknownPathGivesNullAndAnError) {
    Harness h;
    EXPECT_EQ(Material::load("Materials/NoSuchThing"), nullptr);
    // A failed load is not silent: the caller gets null and the log names the path that was asked
    // for.
    EXPECT_TRUE(h.logged("Material not found: \"Materials/NoSuchThing\""));
}

TEST(Material, RegisteredPathGivesTheSameMaterialEveryTime) {
    // The registry is global and the entry is added before the harness exists, so it does not
    // belong to one engine. The path should stay unique among the tests.
    ResourceRegistry::global().add<Material>("Materials/TestRed", [] {
        return Material::create("TestRed", {1, 0, 0, 1});
    });
    Harness h;
    auto a = Material::load("Materials/TestRed");
    auto b = Material::load("Materials/TestRed");
    ASSERT_NE(a, nullptr);
    // Compares the pointers, not the contents: a second load must not build a second material, or
    // changes through one would be missed by the other.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(h.errorCount(), 0);
}

// Both renderers hold the same pointer after set-up. The tests compare pointers to tell sharing
// from copying, so equal colours alone prove nothing here.
class SharedMaterials : public ::testing::Test {
protected:
    void SetUp() override {
        registerRenderComponents();
        shared = Material::create("Pipes", {0, 0, 1, 1});
        a = h.root("A").addComponent<MeshRenderer>();
        b = h.root("B").addComponent<MeshRenderer>();
        a->setSharedMaterial(shared);
        b->setSharedMaterial(shared);
    }
    Harness h;
    std::shared_ptr<Material> shared;
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
};

TEST_F(SharedMaterials, AChangeToTheSharedMaterialShowsOnEveryRenderer) {
    a->sharedMaterial()->setColor({0, 1, 0, 1});
    EXPECT_EQ(b->sharedMaterial()->color(), glm::vec4(0, 1, 0, 1));
}

TEST_F(SharedMaterials, AnOwnInstanceChangesOneRendererOnly) {
    // The first call copies the shared material and puts the copy in the renderer's slot. That is
    // why sharedMaterial() returns the copy afterwards, while b and the original stay blue.
    auto own = a->material();
    own->setColor("_Color", {1, 0, 0, 1});
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_EQ(b->sharedMaterial()->color(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(shared->color(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(own->name(), "Pipes (Instance)");
}

TEST_F(SharedMaterials, TheOwnInstanceIsMadeOnce) {
    auto first = a->material();
    first->setColor({1, 0, 0, 1});
    // A second copy would lose the red just set, or leave the caller's pointer tied to a material
    // that is no longer drawn.
    EXPECT_EQ(a->material(), first);
    EXPECT_EQ(a->material()->color(), glm::vec4(1, 0, 0, 1));
}

TEST_F(SharedMaterials, AssigningAMaterialUsesItAsItIs) {
    auto own = a->material();
    // Assigning replaces the copy and also ends its role as the renderer's own. Otherwise the next
    // material() call would hand out the shared object and a change would reach b as well.
    a->setMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);
    // The assigned material is not this renderer's own: asking again copies it.
    EXPECT_NE(a->material(), shared);
}

TEST_F(SharedMaterials, ARendererWithoutMaterialsGetsADefaultInstance) {
    auto* c = h.root("C").addComponent<MeshRenderer>();
    // Asking for the shared material creates nothing. Only the material() call below fills the
    // empty slot.
    EXPECT_EQ(c->sharedMaterial(), nullptr);
    auto m = c->material();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->color(), glm::vec4(1.0f));
}

TEST_F(SharedMaterials, ACopiedNodeSharesTheMaterial) {
    a->mesh = PrimitiveMesh::Cylinder;
    // The copy is made while a still uses the shared material, so both nodes point to the same one
    // until either asks for its own.
    Node& copy = instantiate(a->node());
    auto* c = copy.getComponent<MeshRenderer>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->mesh, PrimitiveMesh::Cylinder);
    EXPECT_EQ(c->sharedMaterial(), shared);
    // The copy's own instance is its own, not the original's.
    EXPECT_NE(c->material(), a->material());
}

TEST_F(SharedMaterials, TheDumpNamesTheMaterialAndItsProperties) {
    const Json j = fieldsToJson(*a);
    // The path steps through the dump by field name and list index, so materials.0.name is the
    // name in the first material slot.
    const auto name = navigate(j, "materials.0.name");
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(name->asString(), "Pipes");
    const auto prop = navigate(j, "materials.0.properties.0.name");
    ASSERT_TRUE(prop.has_value());
    EXPECT_EQ(prop->asString(), "_Color");
}

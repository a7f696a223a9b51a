#include "BlockFixture.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldAccess.h"
#include "platform/core/FieldSnapshot.h"
#include "platform/core/Resources.h"

#include <set>

using namespace engine;

namespace avicle::testing {

namespace {

Json vec(glm::vec2 v) {
    return Json(Json::Array{Json(double(v.x)), Json(double(v.y))});
}

// Everything a copy must carry over, node by node: names, tags, layers, the own active flags,
// local transforms, rectangles, and every component with every reflected field. References are
// written as paths below the copied root, so that one into the copy reads the same as the
// original's into the original, and one that was not remapped shows the other root.
Json treeOf(Node& n, const std::string& rootPath, bool isRoot = true) {
    Json::Object o;
    o.emplace_back("name", isRoot ? std::string("<root>") : n.name());
    o.emplace_back("tag", n.tag());
    o.emplace_back("layer", n.layer());
    o.emplace_back("active", n.activeSelf());
    for (const char* f : {"localPosition", "localEulerAngles", "localScale"})
        o.emplace_back(f, *readNodeField(n, f));
    if (const RectData* r = n.rect())
        o.emplace_back("rect", Json(Json::Array{vec(r->anchorMin), vec(r->anchorMax), vec(r->anchoredPosition),
                                                vec(r->sizeDelta), vec(r->pivot)}));
    Json::Array comps;
    for (std::size_t i = 0; i < n.componentCount(); ++i) {
        Component* c = n.componentAt(i);
        std::string fields = fieldsToJson(*c).dump();
        for (std::size_t at = fields.find(rootPath); at != std::string::npos; at = fields.find(rootPath, at))
            fields.replace(at, rootPath.size(), "<root>");
        comps.emplace_back(Json::Array{Json(std::string(c->className())), Json(c->isDestroyed()), Json(fields)});
    }
    o.emplace_back("components", std::move(comps));
    Json::Array kids;
    for (const auto& child : n.children())
        kids.push_back(treeOf(*child, rootPath, false));
    o.emplace_back("children", std::move(kids));
    return Json(std::move(o));
}

class BlockCopy : public BlockFixture {};

} // namespace

// Copied where nothing wakes it (under an inactive node), every block is its template again,
// field for field.
TEST_F(BlockCopy, EveryTemplateIsCopiedWhole) {
    Node& shelf = h.root("Shelf");
    shelf.setActive(false);
    const std::vector<std::string> paths = ResourceRegistry::global().templatePaths("Blocks/");
    ASSERT_GT(paths.size(), 30u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Node* tpl = h.engine().resources().loadTemplate(path);
        ASSERT_NE(tpl, nullptr);
        Node& copy = h.engine().instantiate(*tpl, &shelf);
        EXPECT_EQ(copy.name(), tpl->name() + "(Clone)");
        EXPECT_FALSE(copy.activeInHierarchy());
        const std::string a = treeOf(*tpl, tpl->path()).dump(1);
        const std::string b = treeOf(copy, copy.path()).dump(1);
        EXPECT_EQ(a, b);
    }
}

// Each block copied through the plans of its classes is the block its classes' reflects copy,
// field for field, and the classes that must be copied through their reflects are only those
// whose reflects do more than list their fields.
TEST_F(BlockCopy, EveryTemplateCopiedThroughPlansIsItsReflectedCopy) {
    Node& shelf = h.root("Shelf");
    shelf.setActive(false);
    std::set<std::string> planned, reflected;
    for (const std::string& path : ResourceRegistry::global().templatePaths("Blocks/")) {
        SCOPED_TRACE(path);
        Node* tpl = h.engine().resources().loadTemplate(path);
        ASSERT_NE(tpl, nullptr);
        Node& viaPlans = h.engine().instantiate(*tpl, &shelf);
        FieldPlan::useForCopies(false);
        Node& viaReflect = h.engine().instantiate(*tpl, &shelf);
        FieldPlan::useForCopies(true);
        EXPECT_EQ(treeOf(viaPlans, viaPlans.path()).dump(1), treeOf(viaReflect, viaReflect.path()).dump(1));
        std::vector<Node*> todo{tpl};
        while (!todo.empty()) {
            Node* n = todo.back();
            todo.pop_back();
            for (std::size_t i = 0; i < n->componentCount(); ++i) {
                Component* c = n->componentAt(i);
                const ComponentRegistry::Entry* e = ComponentRegistry::global().entryOf(*c);
                ASSERT_NE(e, nullptr);
                auto fresh = e->create();
                (FieldPlan::of(*c, *fresh, e->size) ? planned : reflected).insert(std::string(c->className()));
            }
            for (const auto& child : n->children())
                todo.push_back(child.get());
        }
    }
    EXPECT_GT(planned.size(), 40u);
    EXPECT_EQ(reflected, (std::set<std::string>{"ZR_Block", "ZR_BlockSectionHeader", "ZR_BlockVerticalLayout"}));
}

} // namespace avicle::testing

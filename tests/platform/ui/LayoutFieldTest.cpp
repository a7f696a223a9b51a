/*
 * Checks that a write to a layout field reaches the screen by the next frame, and that writes
 * which change nothing cost no layout. A fixed panel is built in a fresh harness, left to settle
 * for two frames, changed, and then captured as a list of paths, corners, sizes and texts. That
 * capture is compared with one from a panel that had the value before its first frame and was laid
 * out whole. One table of fields drives the main test, and its order matters because another test
 * picks a row by index.
 */
#include "UiTestKit.h"

#include "platform/core/FieldAccess.h"

#include <functional>

using namespace engine;
using engine::testing::Harness;

namespace {

// A panel that reads every kind of layout field: a column wrapped by a size fitter, holding a
// wrapping plain text, a rich-text title, a sized spacer, an input field and a row of two items.
struct Panel {
    explicit Panel(Harness& h) {
        registerUiComponents();
        root = &h.root("Panel");
        // The width of 300 is what makes the long text wrap. The height of 10 is only a start,
        // since the fitter replaces it with the column's preferred height.
        setRect(*root, RectData{{0, 0}, {0, 0}, {0, 0}, {300, 10}, {0, 1}});
        column = root->addComponent<VerticalLayoutGroup>();
        column->childForceExpandHeight = false;
        fitter = root->addComponent<ContentSizeFitter>();
        fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

        words = item("Words").addComponent<Text>();
        // The tags are needed: without them, switching supportRichText off would show no
        // difference.
        words->text = "<color=#ffcc00><b>Fly</b></color> the drone through every gate of the hall and land it on the pad";
        title = item("Title").addComponent<RichText>();
        title->text = "<color=#ffcc00><b>Lesson</b></color> one: the first flight";
        spacer = item("Spacer").addComponent<LayoutElement>();
        spacer->preferredWidthValue = 100;
        spacer->preferredHeightValue = 20;

        Node& f = item("Field");
        Node& shownNode = f.addChild("Text");
        setRect(shownNode, RectData{{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
        shown = shownNode.addComponent<Text>();
        field = f.addComponent<InputField>();
        field->textComponent = shown;
        field->text = "12";

        Node& r = item("Row");
        row = r.addComponent<HorizontalLayoutGroup>();
        row->childForceExpandWidth = row->childForceExpandHeight = false;
        // A is 20 units shorter than B, which leaves room across the row for alignment and height
        // expansion to show.
        for (auto [name, w, hgt] : {std::tuple{"A", 40.0f, 10.0f}, std::tuple{"B", 60.0f, 30.0f}}) {
            Node& n = r.addChild(name);
            setRect(n, RectData{{0, 1}, {0, 1}, {0, 0}, {10, 10}, {0, 1}});
            auto* e = n.addComponent<LayoutElement>();
            e->preferredWidthValue = w;
            e->preferredHeightValue = hgt;
        }
    }
    // Adds a child hung from the panel's top-left corner. The 10 by 10 size is a placeholder, and
    // the column stacks the items in the order of these calls.
    Node& item(const std::string& name) {
        Node& n = root->addChild(name);
        setRect(n, RectData{{0, 1}, {0, 1}, {0, 0}, {10, 10}, {0, 1}});
        return n;
    }

    // Every node's corner and size, and what every text shows, in scene order.
    struct Look {
        std::vector<std::string> paths;
        std::vector<glm::vec2> corners, sizes;
        // Holds entries only for nodes with a text graphic, so its indices do not match those of
        // paths.
        std::vector<std::string> texts;
        bool operator==(const Look&) const = default;
    };
    // Walks the tree depth first with its own stack. Children are pushed last to first, so the
    // first child is popped next and parents come before their children.
    Look look() const {
        Look l;
        std::vector<Node*> todo{root};
        while (!todo.empty()) {
            Node* n = todo.back();
            todo.pop_back();
            l.paths.push_back(n->path());
            l.corners.push_back(glm::vec2(worldCorners(*n)[0]));
            l.sizes.push_back(rectSize(*n));
            if (auto* t = n->getComponent<TextGraphic>()) l.texts.push_back(t->text);
            for (auto it = n->children().rbegin(); it != n->children().rend(); ++it)
                todo.push_back(it->get());
        }
        return l;
    }

    Node* root = nullptr;
    VerticalLayoutGroup* column = nullptr;
    ContentSizeFitter* fitter = nullptr;
    Text* words = nullptr;
    RichText* title = nullptr;
    LayoutElement* spacer = nullptr;
    InputField* field = nullptr;
    Text* shown = nullptr;
    HorizontalLayoutGroup* row = nullptr;
};

// Positions and sizes are compared with a tolerance, unlike Look's own operator==, which is exact.
// The paths must match first, because the loop indexes b by a's length. A failed assertion leaves
// only this helper, and the calling test goes on.
void expectSameLook(const Panel::Look& a, const Panel::Look& b) {
    ASSERT_EQ(a.paths, b.paths);
    for (std::size_t i = 0; i < a.paths.size(); ++i) {
        uitest::expectNear(a.corners[i], b.corners[i]);
        uitest::expectNear(a.sizes[i], b.sizes[i]);
    }
    EXPECT_EQ(a.texts, b.texts);
}

enum class Way { Assigned, EditedInPlace, SetByScript };

// Takes the value as its own type U, so it need only be assignable to T. SetByScript would fall
// into plain assignment here, which is why writeCase handles it before calling.
template <class T, class U> void write(LayoutField<T>& f, const U& value, Way way) {
    if (way == Way::EditedInPlace)
        f.edit() = value;
    else
        f = value;
}

// One field of the panel with a value that changes how it looks, written in code or by a script.
struct FieldCase {
    // Looked up from the panel's root; an empty string means the root itself.
    const char* node;
    const char* component;
    // The name given to writeField, where a dot reaches into a member, as in padding.top.
    const char* field;
    // The same value as write sets, in text form: strings carry their own quotes and enums are
    // numbers. The two must agree, since the expected look is built with write alone.
    const char* scriptValue;
    std::function<void(Panel&, Way)> write;
};

const std::vector<FieldCase>& fieldCases() {
    using Fit = ContentSizeFitter::FitMode;
    // Built once and shared by every test, which works because each lambda receives its panel
    // instead of capturing one. Inserting a row before the row's spacing shifts index 13, used
    // further down.
    static const std::vector<FieldCase> cases = {
        {"Words", "Text", "text", "\"short\"", [](Panel& p, Way w) { write(p.words->text, std::string("short"), w); }},
        {"Words", "Text", "fontSize", "20", [](Panel& p, Way w) { write(p.words->fontSize, 20, w); }},
        {"Words", "Text", "lineSpacing", "2", [](Panel& p, Way w) { write(p.words->lineSpacing, 2.0f, w); }},
        {"Words", "Text", "horizontalOverflow", "1",
         [](Panel& p, Way w) { write(p.words->horizontalOverflow, Text::HorizontalWrapMode::Overflow, w); }},
        {"Words", "Text", "supportRichText", "false",
         [](Panel& p, Way w) { write(p.words->supportRichText, false, w); }},
        {"Title", "RichText", "text", "\"Two\"", [](Panel& p, Way w) { write(p.title->text, std::string("Two"), w); }},
        {"Title", "RichText", "fontSize", "20", [](Panel& p, Way w) { write(p.title->fontSize, 20.0f, w); }},
        {"Title", "RichText", "lineSpacing", "1.5", [](Panel& p, Way w) { write(p.title->lineSpacing, 1.5f, w); }},
        {"Title", "RichText", "enableWordWrapping", "false",
         [](Panel& p, Way w) { write(p.title->enableWordWrapping, false, w); }},
        {"Title", "RichText", "richText", "false", [](Panel& p, Way w) { write(p.title->richText, false, w); }},
        {"Spacer", "LayoutElement", "preferredHeight", "50",
         [](Panel& p, Way w) { write(p.spacer->preferredHeightValue, 50.0f, w); }},
        {"Spacer", "LayoutElement", "minHeight", "80",
         [](Panel& p, Way w) { write(p.spacer->minHeightValue, 80.0f, w); }},
        {"Field", "InputField", "text", "\"a number far too long for one line of the field\"",
         [](Panel& p, Way w) {
             write(p.field->text, std::string("a number far too long for one line of the field"), w);
         }},
        {"Row", "HorizontalLayoutGroup", "spacing", "15", [](Panel& p, Way w) { write(p.row->spacing, 15.0f, w); }},
        {"Row", "HorizontalLayoutGroup", "padding.top", "12",
         [](Panel& p, Way w) {
             // Editing in place touches only the top, while assignment replaces all four offsets.
             // Both end alike because the panel leaves the other three unset.
             if (w == Way::EditedInPlace)
                 p.row->padding.edit().top = 12;
             else
                 p.row->padding = RectOffset{0, 0, 12, 0};
         }},
        {"Row", "HorizontalLayoutGroup", "childAlignment", "4",
         [](Panel& p, Way w) { write(p.row->childAlignment, TextAnchor::MiddleCenter, w); }},
        {"Row", "HorizontalLayoutGroup", "childForceExpandHeight", "true",
         [](Panel& p, Way w) { write(p.row->childForceExpandHeight, true, w); }},
        {"Row", "HorizontalLayoutGroup", "childForceExpandWidth", "true",
         [](Panel& p, Way w) { write(p.row->childForceExpandWidth, true, w); }},
        {"", "VerticalLayoutGroup", "spacing", "8", [](Panel& p, Way w) { write(p.column->spacing, 8.0f, w); }},
        {"", "ContentSizeFitter", "horizontalFit", "2",
         [](Panel& p, Way w) { write(p.fitter->horizontalFit, Fit::PreferredSize, w); }},
    };
    return cases;
}

// Returns the first component of that class name on the node, or null when the node or the
// component is not found.
Component* componentOf(Panel& p, const FieldCase& c) {
    Node* n = *c.node ? p.root->find(c.node) : p.root;
    for (std::size_t i = 0; n && i < n->componentCount(); ++i)
        if (n->componentAt(i)->className() == c.component) return n->componentAt(i);
    return nullptr;
}

void writeCase(Panel& p, const FieldCase& c, Way way) {
    if (way != Way::SetByScript) {
        c.write(p, way);
        return;
    }
    Component* target = componentOf(p, c);
    // A failure here returns from writeCase only; the test then carries on with an unwritten
    // panel.
    ASSERT_NE(target, nullptr) << c.node << " " << c.component;
    std::string error;
    ASSERT_TRUE(writeField(*target, c.field, c.scriptValue, [](std::string_view) { return nullptr; }, error))
        << error;
}

std::string label(const FieldCase& c) {
    return std::string(c.component) + "." + c.field;
}

// What the panel looks like built with the field's value from the start and laid out whole.
Panel::Look builtWith(const FieldCase& c) {
    Harness h;
    Panel p(h);
    // Written before the first frame, so no layout has yet been made with the old value.
    c.write(p, Way::Assigned);
    h.frames(2);
    forceRebuildLayoutImmediate(*p.root);
    return p.look();
}

} // namespace

TEST(LayoutFields, AFieldWrittenAnyWayLooksAsIfBuiltWithItsValue) {
    Panel::Look untouched;
    {
        Harness h;
        Panel p(h);
        h.frames(2);
        untouched = p.look();
    }
    // A new harness for each way keeps one write from hiding the failure of another.
    for (const FieldCase& c : fieldCases()) {
        const Panel::Look expected = builtWith(c);
        // Each value shows: a write the layer missed could not pass unseen.
        EXPECT_NE(expected, untouched) << label(c) << " changes nothing on the panel";
        for (Way way : {Way::Assigned, Way::EditedInPlace, Way::SetByScript}) {
            SCOPED_TRACE(label(c) + " written " +
                         (way == Way::Assigned        ? "by assignment"
                          : way == Way::EditedInPlace ? "in place"
                                                      : "by a script"));
            Harness h;
            Panel p(h);
            h.frames(2);
            writeCase(p, c, way);
            // One frame is all a write gets to show, whichever way it was made.
            h.frame();
            expectSameLook(p.look(), expected);
            EXPECT_EQ(p.shown->text, p.field->text); // the input field shows what it holds
        }
    }
}

TEST(LayoutFields, AFieldWrittenWhileItsComponentIsOffShowsOnceItIsBackOn) {
    const FieldCase& spacing = fieldCases()[13]; // the row's spacing
    // Stops the test if the table's order has changed and index 13 is another field.
    ASSERT_EQ(label(spacing), "HorizontalLayoutGroup.spacing");
    Harness h;
    Panel p(h);
    h.frames(2);
    p.row->setEnabled(false);
    h.frame();
    spacing.write(p, Way::Assigned);
    // This frame passes with the row still off, so the write has to outlast it and take effect on
    // enabling.
    h.frame();
    p.row->setEnabled(true);
    h.frame();
    expectSameLook(p.look(), builtWith(spacing));
}

TEST(LayoutFields, AComponentDestroyedAfterAWriteIsLeftAlone) {
    Harness h;
    Panel p(h);
    h.frames(2);
    // Both writes come before any frame, so their components go while a layout change may still be
    // waiting.
    p.words->text = "written, then gone";
    p.spacer->preferredHeightValue = 70;
    h.engine().destroyImmediate(&p.words->node());
    // Destroys the component alone; its node stays and is measured below.
    h.engine().destroy(p.spacer);
    h.frames(2);
    EXPECT_EQ(p.root->find("Words"), nullptr);
    EXPECT_NEAR(rectSize(*p.root->find("Spacer")).y, 0.0f, 1e-3f); // no opinion left: the column's minimum
}

TEST(LayoutFields, AnIdleFrameAndWritesThatChangeNothingRebuildNoLayout) {
    Harness h;
    Panel p(h);
    h.frames(2);
    const Panel::Look before = p.look();
    // Read once the panel has settled, so any later pass counts against the test.
    const std::uint64_t passes = ui::layoutPass();
    h.frame();
    p.spacer->preferredHeightValue = 20; // as it was
    p.words->text = "for a moment";
    // Must match the constructor's text exactly. Two writes within one frame that end at the old
    // value have to count as no change.
    p.words->text = "<color=#ffcc00><b>Fly</b></color> the drone through every gate of the hall and land it on the pad";
    // Asks for write access but alters nothing, which must not count as a change either.
    p.row->padding.edit();
    h.frame();
    EXPECT_EQ(ui::layoutPass(), passes);
    expectSameLook(p.look(), before);
}

// A text switched off or on changes what its layout measures, an image does not: the one has
// the panel laid out again, where laying it out whole puts it; the other costs no layout at all.
TEST(LayoutFields, ATextSwitchedOnOrOffRelaysItsLayoutAnImageNone) {
    struct Case {
        const char* name;
        bool text;
    } cases[] = {{"text", true}, {"image", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Panel p(h);
        // Added before the settling frames, so that the layout caused by adding an image is not
        // counted. The cast gives both branches a common type.
        Component* graphic =
            c.text ? static_cast<Component*>(p.words) : p.root->find("Spacer")->addComponent<Image>();
        h.frames(2);
        // Off comes first because the graphic starts enabled; each step is then a real switch.
        for (bool on : {false, true}) {
            const std::uint64_t passes = ui::layoutPass();
            graphic->setEnabled(on);
            h.frame();
            EXPECT_EQ(ui::layoutPass() != passes, c.text) << (on ? "switched on" : "switched off");
            // Captured before the forced rebuild, so it holds what the frame alone produced. The
            // count is read again on each turn, which keeps the forced pass out of the next
            // comparison.
            const Panel::Look seen = p.look();
            forceRebuildLayoutImmediate(*p.root);
            expectSameLook(seen, p.look());
        }
    }
}

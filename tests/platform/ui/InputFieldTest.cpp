#include "UiTestKit.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// A field centred at (200, 200) with its text widget and placeholder, on an overlay canvas.
struct InputFieldWidget : ::testing::Test {
    // Declared before the engine: a focused field ends its edit when the engine shuts down.
    std::vector<std::string> changes, ends;
    Harness h;
    Node* canvas = nullptr;
    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* placeholder = nullptr;

    void SetUp() override {
        canvas = &uitest::overlayCanvas(h);
        uitest::eventSystem(h);
        Node& n = uitest::imageBox(*canvas, "Field", {200, 200}, {160, 30});
        Node& t = n.addChild("Text");
        setRect(t, RectData{{0, 0}, {1, 1}, {0, 0}, {-10, -6}, {0.5f, 0.5f}});
        shown = t.addComponent<Text>();
        shown->raycastTarget = false;
        Node& p = n.addChild("Placeholder");
        setRect(p, RectData{{0, 0}, {1, 1}, {0, 0}, {-10, -6}, {0.5f, 0.5f}});
        placeholder = p.addComponent<Text>();
        placeholder->text = "Enter text...";
        placeholder->raycastTarget = false;
        field = n.addComponent<InputField>();
        field->textComponent = shown;
        field->placeholder = placeholder;
        field->onValueChanged.add([this](std::string s) { changes.push_back(std::move(s)); });
        field->onEndEdit.add([this](std::string s) { ends.push_back(std::move(s)); });
        h.frame();
    }
    void click(glm::vec2 at) {
        h.pointerDown(0, at);
        h.frame();
        h.pointerUp(0, at);
        h.frame();
    }
    void type(const std::string& s) {
        h.input().injectText(s);
        h.frame();
    }
    void key(KeyCode k) {
        h.keyDown(k);
        h.frame();
        h.keyUp(k);
        h.frame();
    }
};

} // namespace

TEST_F(InputFieldWidget, TypingGoesInOnlyWhileFocused) {
    type("ignored");
    EXPECT_EQ(field->text, "");
    click({200, 200});
    EXPECT_TRUE(field->isFocused());
    type("ab");
    type("c");
    EXPECT_EQ(field->text, "abc");
    EXPECT_EQ(shown->text, "abc");
    EXPECT_FALSE(placeholder->enabled());
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab", "abc"}));
    type("\b");
    EXPECT_EQ(field->text, "ab");
    key(KeyCode::Backspace);
    EXPECT_EQ(field->text, "a");
}

TEST_F(InputFieldWidget, ReturnEndsTheEditOnce) {
    click({200, 200});
    type("10");
    key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"10"}));
    // Still selected but no longer editing: neither typing nor losing focus ends it again.
    type("5");
    click({700, 600});
    EXPECT_EQ(field->text, "10");
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(InputFieldWidget, LosingFocusEndsTheEditOnce) {
    struct Case {
        const char* name;
        int how;
    } cases[] = {
        {"press elsewhere", 0}, {"selection cleared", 1}, {"another field selected", 2}, {"switched off", 3}};
    Node& other = uitest::imageBox(*canvas, "Other", {600, 200}, {160, 30});
    other.addComponent<InputField>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ends.clear();
        field->node().setActive(true);
        click({200, 200});
        type("x");
        if (c.how == 0) click({900, 600});
        if (c.how == 1) EventSystem::current()->setSelectedGameObject(nullptr);
        if (c.how == 2) click({600, 200});
        if (c.how == 3) field->node().setActive(false);
        EXPECT_FALSE(field->isFocused());
        EXPECT_EQ(ends, (std::vector<std::string>{"x"}));
        h.frame();
        EXPECT_EQ(ends.size(), 1u);
    }
}

TEST_F(InputFieldWidget, FocusingSelectsAllSoTheFirstKeyReplacesTheText) {
    field->setText("old");
    click({200, 200});
    type("n");
    EXPECT_EQ(field->text, "n");
    key(KeyCode::Return);
    field->onFocusSelectAll = false;
    click({200, 200});
    type("ew");
    EXPECT_EQ(field->text, "new");
}

TEST_F(InputFieldWidget, EscapeEndsTheEditWithTheOldText) {
    field->setText("keep");
    click({200, 200});
    type("zz");
    key(KeyCode::Escape);
    EXPECT_EQ(field->text, "keep");
    EXPECT_EQ(ends, (std::vector<std::string>{"keep"}));
}

TEST_F(InputFieldWidget, TheCharacterLimitAndReadOnlyHoldTypingBack) {
    field->characterLimit = 3;
    field->onFocusSelectAll = false;
    click({200, 200});
    type("abcdef");
    EXPECT_EQ(field->text, "abc");
    field->setText("wxyz");
    EXPECT_EQ(field->text, "wxy");
    key(KeyCode::Return);
    field->readOnly = true;
    field->characterLimit = 0;
    click({200, 200});
    type("q");
    EXPECT_EQ(field->text, "wxy");
    EXPECT_FALSE(field->typeAndEndEdit("z"));
}

TEST_F(InputFieldWidget, TypingAndEndingTheEditInOneGo) {
    std::string error;
    EXPECT_TRUE(typeIntoInputField(field->node(), "3.5", error));
    EXPECT_EQ(field->text, "3.5");
    EXPECT_EQ(changes, (std::vector<std::string>{"3.5"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"3.5"}));
    EXPECT_FALSE(typeIntoInputField(*canvas, "x", error));
    EXPECT_EQ(error, "'Canvas' has no input field");
}

TEST_F(InputFieldWidget, ThePreferredWidthIsTheTextsWidth) {
    field->setText("move forward");
    EXPECT_FLOAT_EQ(field->preferredWidth(), TextMetrics::width("move forward", 14));
    EXPECT_FLOAT_EQ(preferredLayoutWidth(field->node()), TextMetrics::width("move forward", 14));
    field->setText("");
    EXPECT_FLOAT_EQ(field->preferredWidth(), 0.0f);
}

TEST_F(InputFieldWidget, TextWrittenDirectlyIsShownAfterTheFrame) {
    field->text = "set by a script";
    h.frame();
    EXPECT_EQ(shown->text, "set by a script");
    EXPECT_FALSE(placeholder->enabled());
}

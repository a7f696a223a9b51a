/*
 * Tests a one-line input field from pointer, key and text input down to what its text widget
 * shows. The fixture wires a field to a text and a placeholder and records change and end-of-edit
 * events. A click focuses the field; typed text, arrow keys and clipboard shortcuts then work on a
 * caret and a selection counted in characters, not bytes. An edit ends once, by Return, Escape or
 * loss of focus. The last tests check the scroll offset and the line start for texts wider than
 * the box, worked out from the same text metrics.
 */
#include "UiTestKit.h"
#include "platform/ui/Utf8.h"

#include <functional>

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
        // Stretched over the field and 10 × 6 smaller: 150 × 24, which leaves 5 pixels on the left
        // and on the right.
        setRect(t, RectData{{0, 0}, {1, 1}, {0, 0}, {-10, -6}, {0.5f, 0.5f}});
        shown = t.addComponent<Text>();
        // Neither text takes hits, so a click anywhere on the field lands on the field's own
        // image.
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
        // Injects characters, as opposed to the key codes that key() presses; one call can bring
        // several characters in one frame.
        h.input().injectText(s);
        h.frame();
    }
    void key(KeyCode k) {
        h.keyDown(k);
        h.frame();
        h.keyUp(k);
        h.frame();
    }
    // A key pressed while another (Shift, Ctrl) is held.
    void chord(KeyCode held, KeyCode k) {
        h.keyDown(held);
        key(k);
        h.keyUp(held);
        h.frame();
    }
    // Focuses the field on `text` with the caret at the end.
    void editing(const std::string& text) {
        field->setText(text);
        // Switched off before the click, which would otherwise select the whole text and let the
        // next key replace it. It stays off for the rest of the test.
        field->onFocusSelectAll = false;
        click({200, 200});
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(field->isFocused());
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
    // One event per character, though a and b came in the same frame.
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab", "abc"}));
    // A backspace can come as a typed character or as a key; both delete.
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
        // Focusing selects an x left by an earlier case, so typing replaces it and each end
        // reports a single x.
        type("x");
        if (c.how == 0) click({900, 600});
        if (c.how == 1) EventSystem::current()->setSelectedGameObject(nullptr);
        if (c.how == 2) click({600, 200});
        if (c.how == 3) field->node().setActive(false);
        EXPECT_FALSE(field->isFocused());
        EXPECT_EQ(ends, (std::vector<std::string>{"x"}));
        // A further frame gives a late second report the chance to show up.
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
    // Without select-all the caret starts behind the n, and the typing is appended.
    type("ew");
    EXPECT_EQ(field->text, "new");
}

TEST_F(InputFieldWidget, EscapeEndsTheEditWithTheOldText) {
    field->setText("keep");
    click({200, 200});
    // Replaces the selected text; Escape then restores it, and the end event carries the restored
    // text.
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
    // The limit also cuts text that is set from code.
    field->setText("wxyz");
    EXPECT_EQ(field->text, "wxy");
    key(KeyCode::Return);
    field->readOnly = true;
    // 0 means no limit, so that only readOnly can hold the q back.
    field->characterLimit = 0;
    click({200, 200});
    type("q");
    EXPECT_EQ(field->text, "wxy");
    EXPECT_FALSE(field->typeAndEndEdit("z"));
}

TEST_F(InputFieldWidget, TypingAndEndingTheEditInOneGo) {
    std::string error;
    // The whole string goes in as one change, unlike typing with its event per character.
    EXPECT_TRUE(typeIntoInputField(field->node(), "3.5", error));
    EXPECT_EQ(field->text, "3.5");
    EXPECT_EQ(changes, (std::vector<std::string>{"3.5"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"3.5"}));
    // The canvas has the field among its children, but only the node passed in is asked.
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

TEST_F(InputFieldWidget, TheCaretMovesAndTypingGoesInAtIt) {
    editing("hello");
    EXPECT_EQ(field->caretPosition(), 5);
    key(KeyCode::LeftArrow);
    // The caret at 4 puts the X before the o. Home and A leave it at 1, the right arrow moves it
    // to 2, and so the dash follows the h.
    type("X");
    EXPECT_EQ(field->text, "hellXo");
    key(KeyCode::Home);
    type("A");
    key(KeyCode::RightArrow);
    type("-");
    EXPECT_EQ(field->text, "Ah-ellXo");
    key(KeyCode::End);
    EXPECT_EQ(field->caretPosition(), 8);
    key(KeyCode::RightArrow); // nowhere further
    EXPECT_EQ(field->caretPosition(), 8);
}

TEST_F(InputFieldWidget, ShiftStretchesASelectionThatTypingAndArrowsReplaceOrCollapse) {
    editing("flight");
    chord(KeyCode::LeftShift, KeyCode::LeftArrow);
    chord(KeyCode::LeftShift, KeyCode::LeftArrow);
    EXPECT_EQ(field->selectedText(), "ht");
    type("ers");
    EXPECT_EQ(field->text, "fligers");
    EXPECT_FALSE(field->hasSelection());
    h.keyDown(KeyCode::LeftShift);
    // The anchor stays at 7 while the caret goes to 0, which selects the whole text.
    key(KeyCode::Home);
    h.keyUp(KeyCode::LeftShift);
    EXPECT_EQ(field->selectedText(), "fligers");
    key(KeyCode::RightArrow); // collapses to the selection's far end
    EXPECT_EQ(field->caretPosition(), 7);
    EXPECT_FALSE(field->hasSelection());
    // A plain step from either end would give 0 or 2, so ending at 1 shows the collapse.
    field->setSelection(1, 3);
    key(KeyCode::LeftArrow); // and to its near end
    EXPECT_EQ(field->caretPosition(), 1);
}

TEST_F(InputFieldWidget, BackspaceAndDeleteRemoveAtTheCaretOrTheSelection) {
    editing("abcdef");
    field->setCaretPosition(2);
    // Four removals from caret 2: Delete takes c and the caret stays, Backspace takes b (caret 1),
    // the typed \b takes a (caret 0), and the next Backspace finds nothing in front.
    key(KeyCode::Delete);
    EXPECT_EQ(field->text, "abdef");
    key(KeyCode::Backspace);
    EXPECT_EQ(field->text, "adef");
    type("\b"); // at the start: nothing before the caret
    EXPECT_EQ(field->text, "def");
    key(KeyCode::Backspace);
    EXPECT_EQ(field->text, "def");
    field->setSelection(1, 3);
    key(KeyCode::Delete);
    EXPECT_EQ(field->text, "d");
    key(KeyCode::End);
    key(KeyCode::Delete); // nothing after it
    EXPECT_EQ(field->text, "d");
}

TEST_F(InputFieldWidget, SelectAllCopyCutAndPasteGoThroughTheClipboard) {
    Clipboard& clipboard = h.input().clipboard();
    editing("drone");
    chord(KeyCode::LeftControl, KeyCode::A);
    chord(KeyCode::LeftControl, KeyCode::C);
    EXPECT_EQ(clipboard.text(), "drone");
    EXPECT_EQ(field->text, "drone");
    // Drops the selection and moves to the end; otherwise the paste would replace the text with
    // itself.
    key(KeyCode::End);
    chord(KeyCode::RightControl, KeyCode::V);
    EXPECT_EQ(field->text, "dronedrone");
    field->setSelection(0, 5);
    chord(KeyCode::LeftControl, KeyCode::X);
    EXPECT_EQ(field->text, "drone");
    EXPECT_EQ(clipboard.text(), "drone");
    // A line copied from elsewhere: the one-line field keeps its text, not its line breaks.
    clipboard.setText("fly\nhigh\t!");
    // The cut left the caret at 0, so the paste goes in front of the remaining text.
    chord(KeyCode::LeftControl, KeyCode::V);
    EXPECT_EQ(field->text, "flyhigh!drone");
    key(KeyCode::Return);

    field->readOnly = true; // copies, never changes
    click({200, 200});
    chord(KeyCode::LeftControl, KeyCode::A);
    chord(KeyCode::LeftControl, KeyCode::X);
    // The clipboard last held the text with the line break, so Ctrl+X has copied although the
    // field is read-only.
    EXPECT_EQ(clipboard.text(), "flyhigh!drone");
    clipboard.setText("zz");
    chord(KeyCode::LeftControl, KeyCode::V);
    key(KeyCode::Delete);
    EXPECT_EQ(field->text, "flyhigh!drone");
}

TEST_F(InputFieldWidget, NoEditSplitsAUtf8Character) {
    editing("a\xC3\xA9\xF0\x9F\x9A\x81" "b"); // a, é, a helicopter, b
    // Four characters in 8 bytes: 1 + 2 + 4 + 1. Positions count characters, so the caret goes 4,
    // 3, 2, and Backspace and Delete then remove two and four bytes whole.
    key(KeyCode::LeftArrow);
    EXPECT_EQ(field->caretPosition(), 3);
    key(KeyCode::LeftArrow);
    EXPECT_EQ(field->caretPosition(), 2);
    key(KeyCode::Backspace);
    EXPECT_EQ(field->text, "a\xF0\x9F\x9A\x81" "b");
    key(KeyCode::Delete);
    EXPECT_EQ(field->text, "ab");
    // Stray and cut-off bytes never get in; whole characters do.
    type("\xFF\xC3");
    // The euro is complete and goes in; the last two bytes only begin a four-byte character and
    // are dropped.
    type("\xE2\x82\xAC\xF0\x9F");
    EXPECT_EQ(field->text, "a\xE2\x82\xAC" "b");
    // The limit counts characters and cuts a paste between them.
    field->characterLimit = 4;
    // Three characters are there and the limit is 4, so only the first of the three pasted ones
    // fits.
    h.input().clipboard().setText("\xC3\xBC\xF0\x9F\x9A\x81\xC3\xBC");
    chord(KeyCode::LeftControl, KeyCode::V);
    EXPECT_EQ(field->text, "a\xE2\x82\xAC\xC3\xBC" "b");
    // Text written straight into the field leaves the caret inside a character: it steps back.
    field->text = "\xC3\xA9";
    field->setSelection(0, 0);
    h.frame();
    type("x");
    EXPECT_EQ(field->text, "x\xC3\xA9");
}

TEST_F(InputFieldWidget, TheContentTypeHoldsBackWhatItDoesNotTake) {
    using Type = InputField::ContentType;
    // Both number types take a minus only in front and drop letters; the decimal one also takes a
    // single point. Alphanumeric drops the blank, the underscore and the accented letter.
    struct Case {
        Type type;
        const char* typed;
        const char* result;
    } cases[] = {
        {Type::Standard, "-1a.2 b", "-1a.2 b"},
        {Type::IntegerNumber, "-12a.3-4", "-1234"},
        {Type::DecimalNumber, "-1.2.3-", "-1.23"},
        {Type::Alphanumeric, "a b_1\xC3\xA9", "ab1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->contentType = c.type;
        editing("");
        type(c.typed);
        EXPECT_EQ(field->text, c.result);
        // Ends the edit, so that the click in the next editing() focuses the field anew.
        key(KeyCode::Return);
    }
    // A sign goes only in front, never before one already there.
    field->contentType = Type::IntegerNumber;
    editing("-5");
    key(KeyCode::Home);
    // Neither character may go in front of the sign: not a second minus, and not a digit.
    type("-3");
    EXPECT_EQ(field->text, "-5");
    key(KeyCode::End);
    type("-");
    EXPECT_EQ(field->text, "-5");
    key(KeyCode::Return);
    std::string error;
    // Replaces the -5 as a whole, filters out the x and still counts as a success.
    EXPECT_TRUE(typeIntoInputField(field->node(), "12x", error));
    EXPECT_EQ(field->text, "12") << "a script types as a player does";
}

TEST_F(InputFieldWidget, TheLimitCountsTheTextThatTheTypingReplaces) {
    field->characterLimit = 5;
    field->setText("abcde");
    click({200, 200}); // selects all
    type("xyz");
    EXPECT_EQ(field->text, "xyz");
    field->setSelection(1, 2);
    h.input().clipboard().setText("12345");
    // Replacing the y leaves x and z, so 5 - 2 = 3 of the pasted characters fit.
    chord(KeyCode::LeftControl, KeyCode::V);
    EXPECT_EQ(field->text, "x123z");
}

TEST_F(InputFieldWidget, AClickOnTheFieldBeingEditedPutsTheCaretThere) {
    field->setText("hello");
    click({200, 200}); // the first click focuses and selects all
    EXPECT_EQ(field->selectedText(), "hello");
    // The field spans x 120 to 280; its text widget starts 5 px inside.
    const float lineStart = 125.0f;
    const float he = TextMetrics::width("he", 14);
    // The caret goes to the nearest character boundary: one pixel either side of the end of "he"
    // gives 2. x 275 lies behind the text and gives its end, 5.
    struct Case {
        float x;
        int caret;
    } cases[] = {{lineStart + 1, 0}, {lineStart + he + 1, 2}, {lineStart + he - 1, 2}, {275, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        click({c.x, 200});
        EXPECT_EQ(field->caretPosition(), c.caret);
        EXPECT_FALSE(field->hasSelection());
        EXPECT_FLOAT_EQ(field->caretOffset(), TextMetrics::width(field->text->substr(0, c.caret), 14));
    }
    type("X");
    EXPECT_EQ(field->text, "helloX");
}

// --- a text wider than the box ----------------------------------------------------------------

namespace {

// The fixture's text widget is 150 wide and its 14-point caret a pixel: a line of 30 digits
// (about 267) is far wider, one of 16 (about 142) fits with the caret after it.
constexpr float kBox = 150.0f, kCaret = 1.0f;
const std::string kDigits = "012345678901234567890123456789";

float widthOf(const std::string& text, int characters) {
    // substr() counts bytes, so the number of characters is turned into a byte offset first. The
    // result is where that character boundary stands in the line.
    return TextMetrics::width(std::string_view(text).substr(0, utf8::offsetOf(text, characters)), 14);
}

// What stands at an edge of the box: character boundary `at` at its left edge, or at its right
// edge with the caret after it.
struct View {
    enum Edge { Left, Right } edge;
    int at;
    float scroll(const std::string& text) const {
        // A caret behind all 30 digits needs about 267 + 1 - 150 = 118 pixels of scroll; boundary
        // 10 at the left edge needs the width of ten digits, about 89.
        return edge == Left ? widthOf(text, at) : widthOf(text, at) + kCaret - kBox;
    }
};

} // namespace

TEST_F(InputFieldWidget, TypingPastTheEdgeKeepsTheEndInView) {
    editing("");
    std::string typed;
    // One digit per frame checks the offset at every length. At about 8.9 pixels a digit it stays
    // 0 up to 16 digits; the 17th, with the line about 151 wide, is the first to scroll.
    for (char c : kDigits) {
        type(std::string(1, c));
        typed += c;
        SCOPED_TRACE(typed);
        EXPECT_FLOAT_EQ(field->scrollOffset(), std::max(0.0f, widthOf(typed, static_cast<int>(typed.size())) + kCaret - kBox));
        // Scrolling moves the start of the line left of the box by the offset.
        EXPECT_FLOAT_EQ(field->lineStart(), localRect(shown->node()).x - field->scrollOffset());
    }
    EXPECT_GT(field->scrollOffset(), 100.0f);
}

TEST_F(InputFieldWidget, TheShownPartFollowsTheCaret) {
    // 34 two-byte characters; 20 W around two three-byte ones (a W is far wider than a euro).
    std::string cyrillic = "\xD0\xB6\xD0\xB8\xD0\xB2\xD0\xBE\xD0\xB9\xD0\xBB\xD0\xB5\xD1\x82" // живойлет
                           "\xD0\xB4\xD1\x80\xD0\xBE\xD0\xBD\xD0\xBF\xD0\xBE\xD0\xBB\xD1\x91\xD1\x82"; // дронполёт
    cyrillic += cyrillic;
    // Ten W, two euros, ten W: 22 characters, with the euros between boundaries 10 and 12.
    const std::string euros = std::string(20, 'W').insert(10, "\xE2\x82\xAC\xE2\x82\xAC");
    auto keys = [this](KeyCode k, int times) {
        for (int i = 0; i < times; ++i) key(k);
    };
    // chord() lets go of Shift after each key; the selection still grows, since its anchor stays.
    auto shifted = [this](KeyCode k, int times) {
        for (int i = 0; i < times; ++i) chord(KeyCode::LeftShift, k);
    };
    // The text scrolls only as far as it must to show the caret. Twenty steps left from 30 bring
    // boundary 10 to the left edge; three steps back right put the caret at 13, still in view, and
    // the offset stays. Deleting at the end pulls the end back to the right edge, and at 16
    // digits, about 142 wide, the offset returns to 0.
    struct Case {
        const char* what;
        std::string text;
        std::function<void()> steps;
        int caret;
        View shown;
        int anchor = -1; // the selection's other end, when there is one
    } cases[] = {
        {"focused at the end", kDigits, [] {}, 30, {View::Right, 30}},
        {"Home", kDigits, [&] { key(KeyCode::Home); }, 0, {View::Left, 0}},
        {"Home, then End", kDigits, [&] { key(KeyCode::Home), key(KeyCode::End); }, 30, {View::Right, 30}},
        {"left within the shown part", kDigits, [&] { keys(KeyCode::LeftArrow, 5); }, 25, {View::Right, 30}},
        {"left past the shown start", kDigits, [&] { keys(KeyCode::LeftArrow, 20); }, 10, {View::Left, 10}},
        {"back right within the shown part", kDigits, [&] { keys(KeyCode::LeftArrow, 20), keys(KeyCode::RightArrow, 3); },
         13, {View::Left, 10}},
        {"right past the shown end", kDigits, [&] { key(KeyCode::Home), keys(KeyCode::RightArrow, 20); }, 20,
         {View::Right, 20}},
        {"deleting back from the end", kDigits, [&] { keys(KeyCode::Backspace, 5); }, 25, {View::Right, 25}},
        {"deleting back until it fits", kDigits, [&] { keys(KeyCode::Backspace, 14); }, 16, {View::Left, 0}},
        {"deleting forward at the start", kDigits, [&] { key(KeyCode::Home), keys(KeyCode::Delete, 3); }, 0,
         {View::Left, 0}},
        {"deleting forward in a scrolled part", kDigits, [&] { keys(KeyCode::LeftArrow, 4), keys(KeyCode::Delete, 4); },
         26, {View::Right, 26}},
        {"typing in a scrolled part", kDigits, [&] { keys(KeyCode::LeftArrow, 20), type("abc"); }, 13, {View::Left, 10}},
        {"a selection at the end", kDigits, [&] { shifted(KeyCode::LeftArrow, 4); }, 26, {View::Right, 30}, 30},
        {"a selection back to the start", kDigits, [&] { shifted(KeyCode::Home, 1); }, 0, {View::Left, 0}, 30},
        {"select all from the start", kDigits, [&] { key(KeyCode::Home), chord(KeyCode::LeftControl, KeyCode::A); }, 30,
         {View::Right, 30}, 0},
        {"two-byte characters, left past the start", cyrillic, [&] { keys(KeyCode::LeftArrow, 20); }, 14, {View::Left, 14}},
        {"two-byte characters at the end", cyrillic, [] {}, 34, {View::Right, 34}},
        {"three-byte characters, left past them", euros, [&] { keys(KeyCode::LeftArrow, 12); }, 10, {View::Left, 10}},
        // The end comes back to the box's right edge: no room is left after the text.
        {"three-byte characters, deleted back", euros, [&] { keys(KeyCode::LeftArrow, 10), keys(KeyCode::Backspace, 2); },
         10, {View::Right, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editing(c.text);
        c.steps();
        EXPECT_EQ(field->caretPosition(), c.caret);
        // Without a selection the anchor sits at the caret.
        EXPECT_EQ(field->selectionAnchorPosition(), c.anchor < 0 ? c.caret : c.anchor);
        EXPECT_NEAR(field->scrollOffset(), c.shown.scroll(field->text), 1e-3f);
        // The caret is whole inside the box, and the selection's ends stand where the text's
        // characters are drawn.
        const float left = localRect(shown->node()).x;
        // Line start plus the caret's offset in the line, measured from the box's left edge: 0 to
        // 149 is in view.
        const float caret = field->lineStart() + field->caretOffset() - left;
        EXPECT_GE(caret, -1e-3f);
        EXPECT_LE(caret, kBox - kCaret + 1e-3f);
        EXPECT_FLOAT_EQ(field->caretOffset(), widthOf(field->text, c.caret));
        EXPECT_FLOAT_EQ(field->anchorOffset(), widthOf(field->text, field->selectionAnchorPosition()));
        // Resets the view and ends the focus, so the next case starts from a fresh click.
        key(KeyCode::Return);
        EXPECT_EQ(field->scrollOffset(), 0.0f) << "the edit ended: the text shows from its start";
        EXPECT_EQ(field->lineStart(), left);
    }
}

TEST_F(InputFieldWidget, AClickInAScrolledFieldPutsTheCaretUnderThePointer) {
    editing(kDigits);
    const float scrolled = widthOf(kDigits, 30) + kCaret - kBox;
    ASSERT_FLOAT_EQ(field->scrollOffset(), scrolled);
    // The text widget's box starts at x 125 on the screen; boundary n of the text stands at
    // 125 - scrolled + width(n).
    for (int n : {29, 22, 15}) {
        SCOPED_TRACE(n);
        // One pixel right of boundary n, much nearer to it than to the next one, about 9 pixels
        // on.
        click({125.0f - scrolled + widthOf(kDigits, n) + 1.0f, 200.0f});
        EXPECT_EQ(field->caretPosition(), n);
        EXPECT_FLOAT_EQ(field->scrollOffset(), scrolled) << "a click inside the shown part scrolls nothing";
    }
    // The first digit shown is cut by the box's left edge: clicked, the caret before it comes into view.
    const int cut = static_cast<int>(scrolled / widthOf(kDigits, 1));
    click({126.0f, 200.0f});
    EXPECT_EQ(field->caretPosition(), cut);
    EXPECT_FLOAT_EQ(field->scrollOffset(), widthOf(kDigits, cut));
    type("X");
    EXPECT_EQ(field->text, kDigits.substr(0, cut) + "X" + kDigits.substr(cut));
}

TEST_F(InputFieldWidget, ATextThatFitsStandsAsItsAlignmentSaysAndALongOneFromTheStart) {
    struct Case {
        TextAnchor alignment;
        const char* text;
        float fits; // where the line of "fly" starts: 0 left, 0.5 centred, 1 right
    } cases[] = {{TextAnchor::MiddleLeft, "fly", 0.0f},
                 {TextAnchor::MiddleCenter, "fly", 0.5f},
                 {TextAnchor::MiddleRight, "fly", 1.0f},
                 {TextAnchor::MiddleCenter, "0123456789012345", 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(static_cast<int>(c.alignment));
        shown->alignment = c.alignment;
        const float left = localRect(shown->node()).x;
        field->setText(c.text);
        const float width = TextMetrics::width(c.text, 14);
        // Shares out the free room: a centred line of 16 digits, about 142 wide, starts about 4
        // pixels in.
        const float aligned = left + (kBox - width) * c.fits;
        EXPECT_FLOAT_EQ(field->lineStart(), aligned);
        editing(c.text);
        EXPECT_FLOAT_EQ(field->lineStart(), aligned) << "typing does not move a text that fits";
        key(KeyCode::Return);

        // With no free room the alignment has no say: the line starts at the left edge until
        // editing scrolls it to the caret.
        field->setText(kDigits);
        EXPECT_FLOAT_EQ(field->lineStart(), left) << "a long text shows its start";
        editing(kDigits);
        EXPECT_FLOAT_EQ(field->lineStart() + widthOf(kDigits, 30), left + kBox - kCaret) << "and its end while typed";
        key(KeyCode::Return);
        EXPECT_FLOAT_EQ(field->lineStart(), left);
    }
}

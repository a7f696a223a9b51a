/*
 * Exercises the Slider component on a small canvas that is built afresh for each test: clamping
 * and rounding, the change event, the layout of fill and handle, and pointer dragging. The fixture
 * assigns the fill and handle rects and runs one frame, so a test starts from a laid-out widget.
 * Tests then set values in code or move the harness pointer, and read back the value, the anchors
 * and the world positions.
 */
#include "UiTestKit.h"

using namespace engine;
using engine::testing::Harness;

namespace {

class VolumeControl : public Component {
    ENGINE_COMPONENT(VolumeControl)
public:
    // -1 lies outside the values the test sends, so a call that never arrives would show.
    float volume = -1;
    int calls = 0;
    // The persistent listeners name their methods as strings; these entries tie the strings to the
    // methods.
    void reflect(Reflector& r) override {
        r.method("SetVolume", &VolumeControl::SetVolume);
        r.method("bgMusicSlider", &VolumeControl::bgMusicSlider);
    }
    void SetVolume(float v) { volume = v; }
    void bgMusicSlider() { ++calls; }
};

// A horizontal slider 200 wide centred at (300, 100), its handle in a full-size area.
struct SliderWidget : ::testing::Test {
    Harness h;
    Slider* slider = nullptr;
    Node* handle = nullptr;
    Node* fill = nullptr;
    void SetUp() override {
        Node& canvas = uitest::overlayCanvas(h);
        uitest::eventSystem(h);
        // The box spans x 200 to 400, so in a 0 to 1 range one unit of pointer travel is worth
        // 0.005.
        Node& n = uitest::imageBox(canvas, "Slider", {300, 100}, {200, 20});
        Node& fillArea = n.addChild("Fill Area");
        setRect(fillArea, RectData{{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
        fill = &fillArea.addChild("Fill");
        setRect(*fill, RectData{{0, 0}, {0, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
        Node& area = n.addChild("Handle Slide Area");
        setRect(area, RectData{{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
        handle = &uitest::imageBox(area, "Handle", {0, 10}, {20, 20});
        slider = n.addComponent<Slider>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        h.frame();
    }
};

} // namespace

TEST_F(SliderWidget, ValuesAreClampedIntoTheRange) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    } cases[] = {
        {0, 1, false, 0.25f, 0.25f},  {0, 1, false, 1.5f, 1.0f}, {0, 1, false, -3.0f, 0.0f},
        {0, 10, true, 3.4f, 3.0f},    {0, 10, true, 3.6f, 4.0f}, {0, 10, true, 12.0f, 10.0f},
        {1, -1, false, 5.0f, 1.0f}, // bounds the wrong way round are read in order
        {1, -1, false, -5.0f, -1.0f}, {2, 2, false, 7.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // The bounds are written straight to the fields, and setValue reads them when it is
        // called. With bounds 1 and -1 the range is -1 to 1, so 5 gives 1; with 2 and 2 the single
        // possible value is 2.
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value, c.expected);
    }
}

TEST_F(SliderWidget, AValueThatIsNotANumberIsRefused) {
    slider->setValue(0.5f);
    slider->setValue(NAN);
    EXPECT_FLOAT_EQ(slider->value, 0.5f);
    EXPECT_TRUE(h.logged("Slider Slider: ignored a value that is not a number"));
    slider->value = INFINITY; // written directly: set right after the frame's updates
    h.frame();
    // Infinity falls back to the lower bound 0; it is not clamped to 1 as an ordinary large value
    // would be.
    EXPECT_FLOAT_EQ(slider->value, 0.0f);
}

TEST_F(SliderWidget, ValueChangedRunsOnRealChangesAndPassesTheValue) {
    ComponentRegistry::global().add<VolumeControl>();
    auto* volume = h.root("Volume").addComponent<VolumeControl>();
    slider->onValueChanged.addPersistent(volume, "SetVolume");
    slider->onValueChanged.addPersistent(volume, "bgMusicSlider");
    std::vector<float> seen;
    slider->onValueChanged.add([&](float v) { seen.push_back(v); });
    slider->setValue(0.25f);
    // Repeating 0.25 is no change, and 7 is clamped to 1 before the listeners hear it, so each
    // listener hears two calls.
    slider->setValue(0.25f);
    slider->setValue(7.0f);
    slider->setValueWithoutNotify(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_FLOAT_EQ(volume->volume, 1.0f);
    EXPECT_EQ(volume->calls, 2);
    // Narrowing the range moves the value, and says so.
    slider->setMaxValue(0.2f);
    // The silent 0.5 is above the new upper bound, so it drops to 0.2.
    EXPECT_EQ(seen.back(), 0.2f);
}

TEST_F(SliderWidget, TheFillAndHandleShowTheValue) {
    slider->setValue(0.25f);
    EXPECT_FLOAT_EQ(anchorMax(*fill).x, 0.25f);
    EXPECT_NEAR(worldCenter(*handle).x, 250.0f, 1e-3f);
    // From the right the handle sits at 400 - 0.75 * 200 = 250, the same place as 0.25 from the
    // left, and the fill now begins at anchor 0.25.
    slider->direction = Slider::Direction::RightToLeft;
    slider->setValue(0.75f);
    EXPECT_FLOAT_EQ(anchorMin(*fill).x, 0.25f);
    EXPECT_NEAR(worldCenter(*handle).x, 250.0f, 1e-3f);
}

TEST_F(SliderWidget, PressingAndDraggingSetTheValueFromThePointer) {
    h.pointerDown(0, {250, 100});
    h.frame();
    EXPECT_NEAR(slider->value, 0.25f, 1e-4f);
    // No drag threshold: the first pixel moves it.
    h.pointerMove({252, 100});
    h.frame();
    EXPECT_NEAR(slider->value, 0.26f, 1e-4f);
    h.pointerMove({500, 100});
    h.frame();
    EXPECT_FLOAT_EQ(slider->value, 1.0f);
    h.pointerUp(0, {500, 100});
    h.frame();

    // Pressed on the handle it does not jump: it keeps its offset under the pointer.
    h.pointerDown(0, {395, 100});
    h.frame();
    EXPECT_FLOAT_EQ(slider->value, 1.0f);
    // Pressed at 395, the pointer is 5 left of the handle's centre at 400. Keeping that offset,
    // 345 puts the centre at 350, and (350 - 200) / 200 = 0.75.
    h.pointerMove({345, 100});
    h.frame();
    EXPECT_NEAR(slider->value, 0.75f, 1e-4f);
}

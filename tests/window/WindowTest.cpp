#include "XvfbDisplay.h"
#include "main/Commands.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Ui.h"
#include "platform/window/FrontEnd.h"
#include "platform/window/GlRenderer.h"
#include "platform/window/InputBridge.h"
#include "platform/window/Inspector.h"
#include "scenes/Scenes.h"

#include <SDL.h>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#define WINDOWTEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WINDOWTEST_ASAN 1
#endif
#endif
#ifdef WINDOWTEST_ASAN
#include <sanitizer/lsan_interface.h>
#endif
#include <set>
#include <sstream>
#include <stb_image.h>
#include <unistd.h>

using namespace engine;
using engine::testing::Harness;

namespace {

struct Picture {
    glm::ivec2 size{0};
    std::vector<unsigned char> rgba;

    // Pixel at engine screen coordinates (origin bottom left).
    glm::ivec3 at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(size.y - 1 - y) * size.x + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    std::size_t colours() const {
        std::set<std::uint32_t> seen;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            seen.insert((std::uint32_t(rgba[i]) << 16) | (std::uint32_t(rgba[i + 1]) << 8) | rgba[i + 2]);
        return seen.size();
    }
    // The centre of the pixels matching `pred`, or (-1, -1) when none do.
    template <class Pred> glm::vec2 centroid(Pred pred) const {
        glm::dvec2 sum(0.0);
        std::size_t n = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                if (pred(at(x, y))) {
                    sum += glm::dvec2(x, y);
                    ++n;
                }
        return n ? glm::vec2(sum / static_cast<double>(n)) : glm::vec2(-1.0f);
    }
};

FrontEndOptions smallWindow() {
    FrontEndOptions o;
    o.window.width = 640;
    o.window.height = 360;
    o.window.vsync = false;
    o.window.resizable = false;
    o.audio = false;
    return o;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        registerUiComponents();
        registerRenderComponents();
        std::string error;
        front = FrontEnd::open(h.engine(), smallWindow(), error);
        ASSERT_TRUE(front) << error;
        windowtest::XvfbDisplay::pinGlDriver();
    }
    Picture picture() {
        Picture p;
        p.rgba = front->capture(p.size);
        return p;
    }
    Node& camera(glm::vec3 at = {0, 0, -10}) {
        Node& n = h.root("Main Camera");
        n.setTag("MainCamera");
        n.setPosition(at);
        auto* c = n.addComponent<Camera>();
        c->backgroundColor = {0, 0, 0, 1};
        return n;
    }
    // An overlay canvas that takes the pointer, with the scene's event system.
    Node& interactiveCanvas() {
        Node& canvas = h.root("Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<GraphicRaycaster>();
        h.root("EventSystem").addComponent<EventSystem>();
        return canvas;
    }
    // How many pixels of a field's text band (y 112…137), between x0 and x1, are the selection's blue.
    static int bluish(const Picture& p, int x0, int x1) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 112; y < 138; ++y)
                n += p.at(x, y).z > p.at(x, y).x + 20 ? 1 : 0;
        return n;
    }
    // A field of 300 × 50 at (100, 100) of an interactive canvas, its text black at 24 points from
    // its left edge; `clipped` cuts what is wider off at the field's edges, as the game's fields do.
    InputField& textField(bool clipped) {
        Node& fieldNode = interactiveCanvas().addChild("Field");
        setRect(fieldNode, RectData{{0, 0}, {0, 0}, {100, 100}, {300, 50}, {0, 0}});
        fieldNode.addComponent<Image>();
        if (clipped) fieldNode.addComponent<RectMask2D>();
        auto* field = fieldNode.addComponent<InputField>();
        Node& textNode = fieldNode.addChild("Text");
        setRect(textNode, RectData{{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
        auto* text = textNode.addComponent<Text>();
        text->fontSize = 24;
        text->color = {0, 0, 0, 1};
        text->alignment = TextAnchor::MiddleLeft;
        if (clipped) text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
        field->textComponent = text;
        return *field;
    }
    Node& mesh(const std::string& name, PrimitiveMesh shape, glm::vec3 at, glm::vec4 colour) {
        Node& n = h.root(name);
        n.setPosition(at);
        auto* r = n.addComponent<MeshRenderer>();
        r->mesh = shape;
        r->setSharedMaterial(Material::create(name, colour));
        return n;
    }

    Harness h;
    std::unique_ptr<FrontEnd> front;
};

bool reddish(glm::ivec3 c) {
    return c.x > 60 && c.x > 2 * c.y && c.x > 2 * c.z;
}

} // namespace

TEST_F(WindowTest, MeshesAppearWhereTheLeftHandedCameraSeesThem) {
    camera();
    // +x is to the right and +y up on screen; the nearer box hides the farther one.
    mesh("Right", PrimitiveMesh::Box, {3, 0, 0}, {1, 0, 0, 1});
    mesh("Up", PrimitiveMesh::Sphere, {0, 2.5f, 0}, {0, 1, 0, 1});
    mesh("Near", PrimitiveMesh::Box, {-3, 0, -2}, {0, 0, 1, 1});
    mesh("Far", PrimitiveMesh::Box, {-3 * 14.0f / 8.0f, 0, 4}, {1, 0, 0, 1}); // on the same line of sight
    h.frames(2);
    const Picture p = picture();
    ASSERT_EQ(p.size, glm::ivec2(640, 360));
    const glm::vec2 red = p.centroid([](glm::ivec3 c) { return reddish(c); });
    EXPECT_GT(red.x, 400.0f) << "a box at +x shows right of the centre";
    EXPECT_NEAR(red.y, 180.0f, 20.0f);
    const glm::vec2 green =
        p.centroid([](glm::ivec3 c) { return c.y > 60 && c.y > 2 * c.x && c.y > 2 * c.z; });
    EXPECT_NEAR(green.x, 320.0f, 10.0f);
    EXPECT_GT(green.y, 240.0f) << "a sphere at +y shows above the centre";
    const glm::vec2 blue =
        p.centroid([](glm::ivec3 c) { return c.z > 60 && c.z > 2 * c.x && c.z > 2 * c.y; });
    EXPECT_LT(blue.x, 240.0f);
    // Nothing red on the left half: the far box is behind the near one.
    EXPECT_GT(p.centroid([](glm::ivec3 c) { return reddish(c); }).x, 320.0f);
    EXPECT_EQ(p.at(5, 5), glm::ivec3(0, 0, 0));
}

TEST_F(WindowTest, AWidgetsColourIsAtItsScreenPlace) {
    Node& canvas = h.root("Canvas");
    canvas.addComponent<Canvas>();
    Node& swatch = canvas.addChild("Swatch");
    // 100 × 50 at the top-left corner of the screen, 20 in from each edge.
    setRect(swatch, RectData{{0, 1}, {0, 1}, {20, -20}, {100, 50}, {0, 1}});
    swatch.addComponent<Image>()->color = {0.0f, 0.8f, 0.2f, 1.0f};
    Node& label = canvas.addChild("Label");
    setRect(label, RectData{{0, 0}, {0, 0}, {300, 100}, {200, 60}, {0.5f, 0.5f}});
    auto* text = label.addComponent<Text>();
    text->text = "Avicle";
    text->fontSize = 40;
    text->color = {1, 1, 1, 1};
    text->alignment = TextAnchor::MiddleCenter;
    h.frames(2);
    const Picture p = picture();
    EXPECT_EQ(p.at(70, 360 - 45), glm::ivec3(0, 204, 51));
    EXPECT_NE(p.at(70, 360 - 80), glm::ivec3(0, 204, 51));
    EXPECT_NE(p.at(150, 360 - 45), glm::ivec3(0, 204, 51));
    // The label's glyphs: white pixels inside its box, as wide as the metrics say.
    int left = 640, right = -1;
    for (int y = 70; y < 130; ++y)
        for (int x = 200; x < 400; ++x)
            if (p.at(x, y).x > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0) << "no text drawn";
    EXPECT_NEAR(static_cast<float>(right - left), TextMetrics::width("Avicle", 40), 6.0f);
    EXPECT_NEAR(static_cast<float>(left + right) * 0.5f, 300.0f, 4.0f);
}

TEST_F(WindowTest, AClickInTheWindowPressesTheButtonThere) {
    Node& canvas = interactiveCanvas();
    Node& top = canvas.addChild("Top");
    setRect(top, RectData{{0, 1}, {0, 1}, {0, 0}, {200, 100}, {0, 1}});
    top.addComponent<Image>();
    int topClicks = 0, bottomClicks = 0;
    top.addComponent<Button>()->onClick.add([&] { ++topClicks; });
    Node& bottom = canvas.addChild("Bottom");
    setRect(bottom, RectData{{0, 0}, {0, 0}, {0, 0}, {200, 100}, {0, 0}});
    bottom.addComponent<Image>();
    bottom.addComponent<Button>()->onClick.add([&] { ++bottomClicks; });
    h.frames(2);

    // Window coordinates run down from the top: (50, 30) is on the top button.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 50;
        e.button.y = 30;
        e.button.which = 0;
        front->input().handle(e, {{640, 360}, {640, 360}, {0, 0, 640, 360}});
        h.frame();
    }
    h.frames(2);
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(bottomClicks, 0);
}

TEST(WindowInput, KeysAndPointsMapToTheEnginesCodesAndOrigin) {
    struct Case {
        int sdl;
        KeyCode code;
    } cases[] = {{SDLK_a, KeyCode::A},
                 {SDLK_w, KeyCode::W},
                 {SDLK_0, KeyCode::Alpha0},
                 {SDLK_SPACE, KeyCode::Space},
                 {SDLK_UP, KeyCode::UpArrow},
                 {SDLK_F1, KeyCode::F1},
                 {SDLK_LSHIFT, KeyCode::LeftShift},
                 {SDLK_KP_5, KeyCode::Keypad5},
                 {SDLK_RETURN, KeyCode::Return}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sdl);
        EXPECT_EQ(InputBridge::keyCode(c.sdl), c.code);
    }
    EXPECT_EQ(InputBridge::keyCode(SDLK_CAPSLOCK), std::nullopt);
    // y flips to the bottom-left origin; a high-density drawable scales the point.
    const InputBridge::Frame plain{{640, 360}, {640, 360}, {0, 0, 640, 360}};
    EXPECT_EQ(InputBridge::toScreen({10, 0}, plain), glm::vec2(10, 360));
    EXPECT_EQ(InputBridge::toScreen({10, 360}, plain), glm::vec2(10, 0));
    const InputBridge::Frame dense{{640, 360}, {1280, 720}, {0, 0, 1280, 720}};
    EXPECT_EQ(InputBridge::toScreen({10, 60}, dense), glm::vec2(20, 600));
    // A portrait game in the middle of a landscape window.
    const InputBridge::Frame band{{640, 360}, {640, 360}, {218, 0, 203, 360}};
    EXPECT_EQ(InputBridge::toScreen({228, 350}, band), glm::vec2(10, 10));
}

TEST(WindowScript, ScreenshotsOfTheGamesScenesAreNotBlank) {
#ifdef WINDOWTEST_ASAN
    // The script opens and closes a whole window of its own: the system libraries the video
    // system loads for it and unloads when it quits leave allocations the leak checker can no
    // longer name. The game's own allocations are checked by every other test.
    __lsan::ScopedDisabler systemLibraries;
#endif
    REQUIRE_DISPLAY();
    // One folder per test program: other checkouts may run the same test at the same time.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("avicle-window-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path script = dir / "shots.scenario";
    std::ofstream(script) << "scene FlightTest\nframes 10\nscreenshot " << (dir / "flight.png").string()
                          << "\nscene Programming\nframes 10\nscreenshot "
                          << (dir / "programming.png").string() << "\n";
    avicle::CommandOptions o;
    o.window = true;
    o.width = 640;
    o.height = 360;
    std::ostringstream out, err;
    ASSERT_EQ(avicle::runScript(script.string(), o, out, err), 0) << err.str();
    for (const char* name : {"flight.png", "programming.png"}) {
        SCOPED_TRACE(name);
        int w = 0, hgt = 0, n = 0;
        unsigned char* data = stbi_load((dir / name).string().c_str(), &w, &hgt, &n, 4);
        ASSERT_NE(data, nullptr);
        Picture p;
        p.size = {w, hgt};
        p.rgba.assign(data, data + static_cast<std::size_t>(w) * hgt * 4);
        stbi_image_free(data);
        EXPECT_EQ(p.size, glm::ivec2(640, 360));
        EXPECT_GT(p.colours(), 8u) << "a blank picture";
    }
    std::filesystem::remove_all(dir);
}

TEST_F(WindowTest, LinesAndParticlesAreDrawnInTheScene) {
    camera();
    Node& n = h.root("Guide");
    auto* line = n.addComponent<LineRenderer>();
    line->positions = {{-4, -1, 0}, {0, -1, 0}, {4, -1, 0}};
    line->setWidth(0.3f);
    line->setColor({1, 0, 0, 1});
    Node& spray = h.root("Spray");
    spray.setPosition({0, 1.5f, 0});
    spray.setLocalEulerAngles({-90, 0, 0}); // upwards
    auto* particles = spray.addComponent<ParticleSystem>();
    particles->startSpeed = 0.5f;
    particles->emit(20);
    h.frames(2);
    const Picture p = picture();
    // The line crosses the screen below the centre.
    int redColumns = 0;
    for (int x = 0; x < 640; x += 20) {
        bool red = false;
        for (int y = 100; y < 180 && !red; ++y)
            red = reddish(p.at(x, y));
        redColumns += red ? 1 : 0;
    }
    EXPECT_GT(redColumns, 12);
    const glm::vec2 spots = p.centroid([](glm::ivec3 c) { return c.x > 150 && c.y > 150 && c.z > 150; });
    EXPECT_NEAR(spots.x, 320.0f, 15.0f);
    EXPECT_GT(spots.y, 200.0f);
}

TEST_F(WindowTest, SlicedSpritesKeepTheirRoundCornersAtAnySize) {
    Node& canvas = h.root("Canvas");
    canvas.addComponent<Canvas>();
    struct Case {
        const char* name;
        Image::Type type;
        glm::vec2 at;
        glm::vec2 size;
    } cases[] = {
        {"Wide", Image::Type::Sliced, {20, 20}, {400, 60}},
        {"Tall", Image::Type::Sliced, {460, 20}, {60, 300}},
        {"Stretched", Image::Type::Simple, {20, 200}, {400, 60}},
    };
    for (const Case& c : cases) {
        Node& n = canvas.addChild(c.name);
        setRect(n, RectData{{0, 0}, {0, 0}, c.at, c.size, {0, 0}});
        auto* image = n.addComponent<Image>();
        image->sprite = "panel";
        image->type = c.type;
        image->color = {1, 0.5f, 0, 1};
    }
    h.frames(2);
    const Picture p = picture();
    const glm::ivec3 orange(255, 128, 0);
    const glm::ivec3 background = p.at(630, 350);
    // Corners are round: the very corner pixel shows what is behind.
    EXPECT_EQ(p.at(21, 21), background);
    EXPECT_EQ(p.at(461, 21), background);
    // The 12-pixel radius is kept: 12 pixels in along the edge is painted on a sliced image.
    EXPECT_EQ(p.at(20 + 14, 21), orange);
    EXPECT_EQ(p.at(461, 20 + 14), orange);
    EXPECT_EQ(p.at(220, 50), orange);
    EXPECT_EQ(p.at(490, 170), orange);
    // Stretched eight times, the corner curve reaches far further along the edge.
    EXPECT_NE(p.at(20 + 14, 201), orange);
}

// Opaque and see-through images over one another: each pixel shows the last one drawn there,
// blended over what lies under it, whatever the order they are drawn in.
TEST_F(WindowTest, OverlappingImagesShowTheLastOneDrawnOverTheOthers) {
    Node& canvas = h.root("Canvas");
    canvas.addComponent<Canvas>();
    auto image = [&](const char* name, glm::vec2 at, glm::vec2 size, glm::vec4 colour,
                     const char* sprite = "") {
        Node& n = canvas.addChild(name);
        setRect(n, RectData{{0, 0}, {0, 0}, at, size, {0, 0}});
        auto* i = n.addComponent<Image>();
        i->color = colour;
        i->sprite = sprite;
        if (*sprite) i->type = Image::Type::Sliced;
        return &n;
    };
    image("Blue", {0, 0}, {200, 200}, {0, 0, 1, 1});
    image("HalfRed", {100, 0}, {200, 100}, {1, 0, 0, 0.5f});
    image("Green", {150, 0}, {50, 50}, {0, 1, 0, 1});
    image("YellowPanel", {0, 100}, {100, 100}, {1, 1, 0, 1}, "panel");
    image("HalfWhite", {40, 140}, {20, 20}, {1, 1, 1, 0.5f});
    image("Hidden", {400, 0}, {50, 50}, {1, 0, 1, 1});
    image("Cover", {390, 0}, {70, 70}, {0, 1, 1, 1});
    h.frames(2);
    const Picture p = picture();
    auto near = [](glm::ivec3 got, glm::ivec3 want) {
        return std::abs(got.x - want.x) <= 1 && std::abs(got.y - want.y) <= 1 &&
               std::abs(got.z - want.z) <= 1;
    };
    EXPECT_EQ(p.at(20, 20), glm::ivec3(0, 0, 255));
    EXPECT_TRUE(near(p.at(120, 50), {128, 0, 127})) << p.at(120, 50).x << "," << p.at(120, 50).z;
    const glm::ivec3 background = p.at(630, 350);
    EXPECT_TRUE(near(p.at(250, 50), {(background.x + 255) / 2, background.y / 2, background.z / 2}));
    EXPECT_EQ(p.at(175, 25), glm::ivec3(0, 255, 0));
    EXPECT_EQ(p.at(30, 170), glm::ivec3(255, 255, 0));
    // The panel's round corner shows the blue under it.
    EXPECT_EQ(p.at(0, 100), glm::ivec3(0, 0, 255));
    EXPECT_TRUE(near(p.at(50, 150), {255, 255, 128}));
    EXPECT_EQ(p.at(425, 25), glm::ivec3(0, 255, 255));
}

// The renderer keeps what it gathered from a canvas between frames; every kind of change a
// game makes shows in the very next picture.
TEST_F(WindowTest, ChangesToACanvasShowInTheNextPicture) {
    Node& canvas = h.root("Canvas");
    canvas.addComponent<Canvas>();
    Node& panel = canvas.addChild("Panel");
    setRect(panel, RectData{{0, 0}, {0, 0}, {20, 20}, {200, 100}, {0, 0}});
    auto* group = panel.addComponent<CanvasGroup>();
    auto* swatch = panel.addComponent<Image>();
    swatch->color = {0, 0, 1, 1};
    Node& label = canvas.addChild("Label");
    setRect(label, RectData{{0, 0}, {0, 0}, {300, 20}, {300, 60}, {0, 0}});
    auto* text = label.addComponent<Text>();
    text->text = "ab";
    text->fontSize = 40;
    text->color = {1, 1, 1, 1};
    auto textWidth = [](const Picture& p) {
        int left = 640, right = -1;
        for (int y = 20; y < 80; ++y)
            for (int x = 300; x < 600; ++x)
                if (p.at(x, y).x > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right < 0 ? 0 : right - left;
    };
    h.frames(2);
    const Picture first = picture();
    ASSERT_EQ(first.at(100, 60), glm::ivec3(0, 0, 255));
    const glm::ivec3 background = first.at(630, 350);
    const int shortText = textWidth(first);
    ASSERT_GT(shortText, 0);

    struct Case {
        const char* change;
        std::function<void()> make;
        std::function<bool(const Picture&)> shows;
    } cases[] = {
        {"a colour written directly", [&] { swatch->color = {1, 0, 0, 1}; },
         [](const Picture& p) { return p.at(100, 60) == glm::ivec3(255, 0, 0); }},
        {"a longer text", [&] { text->text = "abcdef"; },
         [&](const Picture& p) { return textWidth(p) > shortText * 2; }},
        {"a group faded out", [&] { group->alpha = 0.0f; },
         [&](const Picture& p) { return p.at(100, 60) == background; }},
        {"the group back, the panel switched off", [&] {
             group->alpha = 1.0f;
             panel.setActive(false);
         },
         [&](const Picture& p) { return p.at(100, 60) == background; }},
        {"a new image added", [&] {
             Node& added = canvas.addChild("Added");
             setRect(added, RectData{{0, 0}, {0, 0}, {20, 200}, {50, 50}, {0, 0}});
             added.addComponent<Image>()->color = {0, 1, 0, 1};
         },
         [](const Picture& p) { return p.at(45, 225) == glm::ivec3(0, 255, 0); }},
        {"the panel back with a round sprite", [&] {
             panel.setActive(true);
             swatch->sprite = "panel";
             swatch->type = Image::Type::Sliced;
         },
         [&](const Picture& p) { return p.at(100, 60) == glm::ivec3(255, 0, 0) && p.at(20, 20) != p.at(100, 60); }},
        {"the label destroyed", [&] { h.engine().destroy(&label); },
         [](const Picture& p) { return p.at(310, 50).x < 128 && p.at(330, 50).x < 128; }},
    };
    for (const Case& c : cases) {
        c.make();
        h.frame();
        EXPECT_TRUE(c.shows(picture())) << c.change;
    }
    EXPECT_EQ(textWidth(picture()), 0);
}

TEST_F(WindowTest, AScrollViewShowsHowMuchOfItsContentIsSeenAndWhere) {
    Node& canvas = h.root("Canvas");
    canvas.addComponent<Canvas>();
    Node& view = canvas.addChild("View");
    setRect(view, RectData{{0, 0}, {0, 0}, {20, 20}, {200, 200}, {0, 0}});
    view.addComponent<Image>();
    view.addComponent<RectMask2D>();
    auto* scroll = view.addComponent<ScrollRect>();
    scroll->horizontal = false;
    Node& content = view.addChild("Content");
    setRect(content, RectData{{0, 1}, {0, 1}, {0, 0}, {200, 800}, {0, 1}});
    scroll->content = &content;
    h.frames(2);
    // The bar runs along the view's right edge (x 211…217); a quarter of the content is seen.
    auto barAt = [](const Picture& p, int y) { return p.at(214, y).x < 230; };
    Picture p = picture();
    EXPECT_TRUE(barAt(p, 200)) << "at the top";
    EXPECT_FALSE(barAt(p, 120));
    EXPECT_FALSE(barAt(p, 40));
    EXPECT_FALSE(p.at(150, 200).x < 230) << "only along the edge";

    scroll->setNormalizedPosition({0.0f, 0.0f});
    h.frame();
    p = picture();
    EXPECT_FALSE(barAt(p, 200));
    EXPECT_TRUE(barAt(p, 40)) << "at the bottom";

    // Content that fits shows no bar.
    setSizeDelta(content, {200, 150});
    h.frame();
    p = picture();
    for (int y : {40, 120, 200})
        EXPECT_FALSE(barAt(p, y)) << y;
}

TEST_F(WindowTest, TheEnginesClipboardIsTheDesktops) {
    Clipboard& clipboard = h.engine().module<InputSystem>().clipboard();
    clipboard.setText("copied in the game");
    char* desktop = SDL_GetClipboardText();
    ASSERT_TRUE(desktop);
    EXPECT_STREQ(desktop, "copied in the game");
    SDL_free(desktop);
    SDL_SetClipboardText("copied on the desktop");
    EXPECT_EQ(h.engine().module<InputSystem>().clipboard().text(), "copied on the desktop");
}

TEST_F(WindowTest, AFocusedInputFieldShowsItsCaretAfterTheText) {
    InputField* field = &textField(false);
    field->setText("fly");
    h.frames(2);
    const int caretX = 100 + static_cast<int>(std::lround(TextMetrics::width("fly", 24)));
    auto darkAround = [&](const Picture& p) {
        int dark = 0;
        for (int x = caretX - 1; x <= caretX + 3; ++x)
            for (int y = 105; y < 145; ++y)
                dark += p.at(x, y).x < 100 ? 1 : 0;
        return dark;
    };
    EXPECT_LT(darkAround(picture()), 5) << "no caret while the field is not focused";
    field->activateInputField();
    field->setCaretPosition(3);
    h.frames(2);
    EXPECT_GT(darkAround(picture()), 15) << "a caret right after the text";

    // The caret after "f", and "ly" selected behind the text.
    field->setSelection(3, 1);
    h.frames(2);
    const Picture p = picture();
    const int afterF = 100 + static_cast<int>(std::lround(TextMetrics::width("f", 24)));
    int darkAtF = 0;
    for (int y = 105; y < 145; ++y)
        darkAtF += p.at(afterF, y).x < 100 || p.at(afterF + 1, y).x < 100 ? 1 : 0;
    EXPECT_GT(darkAtF, 15);
    EXPECT_GT(bluish(p, afterF + 2, caretX - 1), 100) << "the selection's blue behind \"ly\"";
    EXPECT_EQ(bluish(p, caretX + 4, caretX + 60), 0);
    EXPECT_EQ(bluish(p, 100, afterF - 2), 0);
}

// A text wider than its field scrolls while it is edited so that the caret stays in the box, and
// shows from its start again once the edit ends. Both ends are an "x", 40 spaces apart: about 334
// wide at 24 points in a box of 300, cut off at the box's edges.
TEST_F(WindowTest, ALongTextScrollsToKeepTheCaretInItsField) {
    InputField* field = &textField(true);
    field->onFocusSelectAll = false;
    field->setText("x" + std::string(40, ' ') + "x");
    auto dark = [](const Picture& p, int x0, int x1) {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            for (int y = 105; y < 145; ++y)
                n += p.at(x, y).x < 100 ? 1 : 0;
        return n;
    };
    auto showsTheStart = [&](const char* when) {
        h.frames(2);
        const Picture p = picture();
        EXPECT_GT(dark(p, 101, 116), 10) << when << ": the first x";
        EXPECT_EQ(dark(p, 370, 399), 0) << when << ": the last x is past the box";
    };
    showsTheStart("not edited");

    field->activateInputField(); // the caret at the end
    h.frames(2);
    Picture p = picture();
    EXPECT_GT(dark(p, 375, 399), 10) << "the last x and the caret after it, inside the box";
    EXPECT_EQ(dark(p, 100, 116), 0) << "the first x scrolled out of the box";

    // The last space and x selected: the blue stands behind them, inside the box.
    field->setSelection(42, 40);
    h.frames(2);
    p = picture();
    EXPECT_GT(bluish(p, 380, 396), 100);
    EXPECT_EQ(bluish(p, 101, 370), 0);

    field->setCaretPosition(0);
    showsTheStart("the caret back at the start");
    field->setCaretPosition(42);
    field->deactivateInputField();
    showsTheStart("the edit ended at the end");
}

// The online race's start screen: its waiting mark (" …") and every count are drawn in the
// count's yellow, whole and inside the count's box.
TEST_F(WindowTest, TheRaceStartScreensCountIsDrawnWholeInItsBox) {
    avicle::registerAll();
    h.loadScene("NetworkRace");
    h.frames(2);
    Node* countdown = h.engine().findByName("Countdown");
    Node* notice = h.engine().findByName("NoRoom", true);
    ASSERT_NE(countdown, nullptr);
    ASSERT_NE(notice, nullptr);
    auto* text = countdown->getComponent<Text>();
    EXPECT_EQ(text->text.get(), "") << "out of a room the count gives way to the notice";
    notice->setActive(false); // as in a room, before the master's first count
    const auto box = worldCorners(*countdown);
    // Looked for on the whole dark start screen around the count.
    const auto screen = worldCorners(*countdown->parent());
    auto yellow = [](glm::ivec3 c) { return c.x > 200 && c.y > 160 && c.y < 240 && c.z < 110; };
    for (const char* shown : {" \xE2\x80\xA6", " 9", " 0"}) {
        SCOPED_TRACE(shown);
        text->setText(shown);
        h.frames(2);
        const Picture p = picture();
        int n = 0, left = p.size.x, right = -1, bottom = p.size.y, top = -1;
        for (int y = static_cast<int>(screen[0].y) + 2; y < static_cast<int>(screen[2].y) - 2; ++y)
            for (int x = static_cast<int>(screen[0].x) + 2; x < static_cast<int>(screen[2].x) - 2; ++x)
                if (yellow(p.at(x, y))) {
                    ++n;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    bottom = std::min(bottom, y);
                    top = std::max(top, y);
                }
        EXPECT_GT(n, 40) << "the glyphs are drawn";
        EXPECT_GE(left, box[0].x - 1.0f);
        EXPECT_LE(right, box[2].x + 1.0f);
        EXPECT_GE(bottom, box[0].y - 1.0f) << "nothing cut off below";
        EXPECT_LE(top, box[2].y + 1.0f) << "nothing cut off above";
        // The count stands in the middle of the start screen, not the count with its space.
        EXPECT_NEAR((left + right) / 2.0f, (screen[0].x + screen[2].x) / 2.0f, 2.0f) << "centred";
    }
}

// On a small screen the palette's choices still show their text clear of the arrow, and the arrow
// as a triangle at the box's right end.
TEST_F(WindowTest, ThePalettesChoicesKeepTheirTextClearOfTheArrow) {
    avicle::registerAll();
    h.loadScene("Programming");
    h.frames(3);
    const Picture p = picture();
    const char* choices[] = {"Canvas/Palette/Blocks/Content/Motion/ZR_Ins_TurnDirection/Section0/Header/Item1",
                             "Canvas/Palette/Blocks/Content/Motion/ZR_Ins_RotateAxis/Section0/Header/Item1",
                             "Canvas/Palette/Blocks/Content/Motion/ZR_Cst_LookAtAndMove/Section0/Header/Item1"};
    for (const char* path : choices) {
        SCOPED_TRACE(path);
        Node* choice = h.find(path);
        ASSERT_NE(choice, nullptr);
        const auto box = worldCorners(*choice);
        const int x0 = static_cast<int>(std::ceil(box[0].x)) + 1, x1 = static_cast<int>(box[2].x) - 1;
        const int y0 = static_cast<int>(std::ceil(box[0].y)) + 1, y1 = static_cast<int>(box[2].y) - 1;
        ASSERT_GT(x1 - x0, 10);
        // Columns of the box with grey ink in them: the text, then the arrow.
        std::vector<int> inked(static_cast<std::size_t>(x1 - x0 + 1), 0);
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) {
                const glm::ivec3 c = p.at(x, y);
                inked[static_cast<std::size_t>(x - x0)] += c.x < 170 && std::abs(c.x - c.z) < 20 ? 1 : 0;
            }
        int arrowRight = static_cast<int>(inked.size()) - 1;
        while (arrowRight >= 0 && inked[static_cast<std::size_t>(arrowRight)] == 0)
            --arrowRight;
        int arrowLeft = arrowRight;
        while (arrowLeft > 0 && inked[static_cast<std::size_t>(arrowLeft - 1)] > 0)
            --arrowLeft;
        int textRight = arrowLeft - 1;
        while (textRight >= 0 && inked[static_cast<std::size_t>(textRight)] == 0)
            --textRight;
        ASSERT_GE(textRight, 0) << "the choice's text is drawn";
        EXPECT_GE(arrowLeft - textRight - 1, 4) << "blank columns between the text and the arrow";
        EXPECT_GE(arrowRight - arrowLeft + 1, 3) << "the arrow is a triangle, not a dot";
        int tallest = 0;
        for (int x = arrowLeft; x <= arrowRight; ++x)
            tallest = std::max(tallest, inked[static_cast<std::size_t>(x)]);
        EXPECT_GE(tallest, 2);
        // The arrow sits in the box's right end, where the caption's box leaves room for it.
        const auto caption = worldCorners(*choice->find("Label"));
        EXPECT_GE(x0 + arrowLeft, static_cast<int>(caption[2].x));
    }
}

TEST_F(WindowTest, TheDronesPixelsMoveWhenItFliesForward) {
    avicle::registerAll();
    h.loadScene("FlightTest");
    h.frame();
    // A camera that stays put, and a body colour nothing else in the scene has.
    Node* cameraNode = h.engine().findWithTag("MainCamera");
    ASSERT_NE(cameraNode, nullptr);
    for (Component* c : cameraNode->getComponents<Component>())
        if (!dynamic_cast<Camera*>(c)) c->setEnabled(false);
    Node* body = h.engine().findByName("DroneBody");
    ASSERT_NE(body, nullptr);
    body->getComponent<MeshRenderer>()->material()->setColor({1, 0, 1, 1});
    h.frames(2);
    auto magenta = [](glm::ivec3 c) { return c.x > 90 && c.z > 90 && c.y < c.x / 2 && c.y < c.z / 2; };
    auto drone = [&](const Picture& p, std::size_t& count) {
        count = 0;
        for (int y = 0; y < p.size.y; ++y)
            for (int x = 0; x < p.size.x; ++x)
                count += magenta(p.at(x, y)) ? 1 : 0;
        return p.centroid(magenta);
    };
    auto expected = [&] {
        const glm::vec3 s = Camera::main()->worldToScreenPoint(body->position());
        return glm::vec2(s.x, s.y);
    };
    std::size_t before = 0, after = 0;
    const glm::vec2 start = drone(picture(), before);
    ASSERT_GT(before, 10u) << "the drone's body is not on screen";
    EXPECT_NEAR(start.x, expected().x, 12.0f);
    EXPECT_NEAR(start.y, expected().y, 12.0f);

    h.keyDown(KeyCode::W);
    h.seconds(2);
    const glm::vec2 end = drone(picture(), after);
    ASSERT_GT(after, 0u) << "the drone left the picture";
    // Away from the camera: higher up the screen and smaller, where the camera sees it.
    EXPECT_GT(end.y, start.y + 10.0f);
    EXPECT_LT(after, before);
    EXPECT_NEAR(end.x, expected().x, 12.0f);
    EXPECT_NEAR(end.y, expected().y, 12.0f);
}

TEST_F(WindowTest, F1TogglesTheInspectorAndTheGameDoesNotSeeTheKey) {
    mesh("Box", PrimitiveMesh::Box, {0, 0, 0}, {1, 1, 1, 1});
    camera();
    auto pressF1 = [&] {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = SDLK_F1;
            e.key.keysym.scancode = SDL_SCANCODE_F1;
            SDL_PushEvent(&e);
        }
        front->pumpEvents(true);
        h.frame();
    };
    EXPECT_FALSE(front->inspectorOpen());
    pressF1();
    EXPECT_TRUE(front->inspectorOpen());
    EXPECT_FALSE(h.input().getKeyDown(KeyCode::F1));
    h.frames(3); // drawn open, over the scene
    pressF1();
    EXPECT_FALSE(front->inspectorOpen());
}

// A reflected field edited in the inspector's panel with the keyboard, as a developer does:
// Shift+Tab takes the panel's last field that takes typing (the label's line spacing; its wrap
// mode after it is a list of the mode's names), typing replaces its value, and the scene shows
// the change in the next picture.
TEST_F(WindowTest, TheInspectorEditsAReflectedFieldLive) {
    Node& canvas = h.root("Canvas");
    canvas.addComponent<Canvas>();
    Node& label = canvas.addChild("Label");
    setRect(label, RectData{{0, 0}, {0, 0}, {450, 40}, {120, 200}, {0, 0}});
    auto* text = label.addComponent<Text>();
    text->text = "wrapped words here";
    text->fontSize = 24;
    text->color = {1, 1, 1, 1};
    // The rows of the picture the label's white glyphs take.
    auto rowsOfText = [&] {
        const Picture p = picture();
        int lowest = 360, highest = -1;
        for (int y = 0; y < 360; ++y)
            for (int x = 450; x < 640; ++x)
                if (p.at(x, y).x > 200) {
                    lowest = std::min(lowest, y);
                    highest = std::max(highest, y);
                }
        return highest - lowest + 1;
    };
    h.frames(2);
    const float line = TextMetrics::lineHeight(24);
    const int wrapped = rowsOfText();
    ASSERT_GT(static_cast<float>(wrapped), 1.5f * line) << "wrapped on several lines";

    auto send = [&](SDL_Event e) {
        SDL_PushEvent(&e);
        front->pumpEvents(true);
        h.frame();
    };
    auto key = [&](SDL_Keycode sym, SDL_Scancode code) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = sym;
            e.key.keysym.scancode = code;
            send(e);
        }
    };
    key(SDLK_F1, SDL_SCANCODE_F1);
    ASSERT_TRUE(front->inspectorOpen());
    front->inspector().select(&label);
    h.frames(2);
    SDL_SetModState(KMOD_LSHIFT);
    key(SDLK_TAB, SDL_SCANCODE_TAB);
    SDL_SetModState(KMOD_NONE);
    h.frames(2);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::snprintf(typed.text.text, sizeof typed.text.text, "2");
    send(typed);
    key(SDLK_RETURN, SDL_SCANCODE_RETURN);
    h.frames(2);
    EXPECT_FLOAT_EQ(text->lineSpacing, 2.0f);
    EXPECT_FALSE(h.input().anyKey()) << "the typing went to the inspector, not the game";
    key(SDLK_F1, SDL_SCANCODE_F1);
    EXPECT_FALSE(front->inspectorOpen());
    EXPECT_GT(static_cast<float>(rowsOfText()), static_cast<float>(wrapped) + 0.8f * line)
        << "the lines spread apart";
}

TEST_F(WindowTest, TheScreenFollowsTheWindowsSizeAndTheScenesOrientation) {
    Node& canvas = h.root("Canvas");
    canvas.addComponent<Canvas>();
    // A 40-pixel square in the screen's top-right corner.
    Node& corner = canvas.addChild("Corner");
    setRect(corner, RectData{{1, 1}, {1, 1}, {0, 0}, {40, 40}, {1, 1}});
    corner.addComponent<Image>()->color = {1, 0, 0, 1};
    h.frames(2);
    Picture p = picture();
    EXPECT_EQ(p.size, glm::ivec2(640, 360));
    EXPECT_TRUE(reddish(p.at(630, 350)));

    front->window().resize({800, 450});
    front->pumpEvents(false);
    h.frames(2);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 450);
    p = picture();
    EXPECT_EQ(p.size, glm::ivec2(800, 450));
    EXPECT_TRUE(reddish(p.at(790, 440)));

    // Portrait in a landscape window: a band of the window's shape turned upright.
    Screen::setOrientation(ScreenOrientation::Portrait);
    h.frames(2);
    const glm::ivec4 band = front->gameViewport();
    EXPECT_EQ(band, glm::ivec4((800 - 253) / 2, 0, 253, 450));
    EXPECT_EQ(Screen::width(), 253);
    p = picture();
    EXPECT_EQ(p.size, glm::ivec2(253, 450));
    EXPECT_TRUE(reddish(p.at(245, 440)));
    EXPECT_FALSE(reddish(p.at(200, 440)));
}

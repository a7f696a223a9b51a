/*
 * Checks where canvases end up and how large they are in the overlay, camera and world-space
 * render modes. The tests set up a canvas node, run a frame or ask for placement directly, and
 * compare corners, size and position with values worked out from the harness's 1280 × 720 screen.
 * One test checks the scaler's factor for its match modes, and the last one maps a widget back to
 * its screen centre.
 */
#include "UiTestKit.h"

using namespace engine;
using engine::testing::Harness;
using uitest::expectNear;

namespace {

Camera& cameraAt(Harness& h, glm::vec3 position, const std::string& name = "Camera") {
    Node& n = h.root(name);
    n.setLocalPosition(position);
    return *n.addComponent<Camera>();
}

} // namespace

TEST(Canvas, AnOverlayCoversTheScreenInPixels) {
    Harness h;
    Node& c = uitest::overlayCanvas(h);
    auto w = worldCorners(c);
    // Corner 0 is the bottom left and corner 2 the top right.
    expectNear(glm::vec2(w[0]), {0, 0});
    expectNear(glm::vec2(w[2]), {1280, 720});

    h.input().screen().width = 800;
    h.input().screen().height = 1200;
    h.frame();
    w = worldCorners(c);
    expectNear(glm::vec2(w[2]), {800, 1200});
    expectNear(rectSize(c), {800, 1200});
}

TEST(Canvas, AScalerFitsTheReferenceResolution) {
    // The screen is 1.6 times the reference width (1280 / 800) and 1.2 times its height (720 /
    // 600). Match 0 takes the width ratio, 1 the height ratio and 0.5 their geometric mean, about
    // 1.39; Expand takes the smaller ratio and Shrink the larger.
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float factor;
    } cases[] = {
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.6f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.2f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(1.6f * 1.2f)},
        {CanvasScaler::ScreenMatchMode::Expand, 0.0f, 1.2f},
        {CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 1.6f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.mode) * 10 + k.match);
        Harness h;
        registerUiComponents();
        Node& n = h.root("Canvas");
        auto* scaler = n.addComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {800, 600};
        scaler->screenMatchMode = k.mode;
        scaler->matchWidthOrHeight = k.match;
        auto* canvas = n.addComponent<Canvas>();
        EXPECT_NEAR(canvas->effectiveScaleFactor(), k.factor, 1e-4f);
        // The rectangle is in canvas units: with factor 1.6 it measures 800 × 450, while its world
        // corners still cover the 1280 × 720 pixels.
        expectNear(rectSize(n), glm::vec2(1280, 720) / k.factor, 1e-2f);
        expectNear(glm::vec2(worldCorners(n)[2]), {1280, 720}, 1e-2f);
    }
}

TEST(Canvas, ACameraCanvasFillsItsCamerasViewAtThePlaneDistance) {
    Harness h;
    Camera& cam = cameraAt(h, {5, 2, -10});
    Node& n = h.root("Canvas");
    auto* canvas = n.addComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = &cam;
    canvas->planeDistance = 10;
    // Applies the fields just written without waiting for a frame. The plane lies 10 in front of
    // the camera, at z = -10 + 10 = 0.
    canvas->placeOnScreen();
    expectNear(n.position(), {5, 2, 0});
    const auto w = worldCorners(n);
    expectNear(glm::vec2(cam.worldToScreenPoint(w[0])), {0, 0}, 1e-2f);
    expectNear(glm::vec2(cam.worldToScreenPoint(w[2])), {1280, 720}, 1e-2f);
    expectNear(rectSize(n), {1280, 720});

    // The camera moves: the canvas goes with it at the next frame.
    cam.node().setLocalPosition({0, 0, -20});
    h.frame();
    expectNear(n.position(), {0, 0, -10});
}

TEST(Canvas, AWorldSpaceCanvasStaysWhereItsNodePutsIt) {
    Harness h;
    Node& n = h.root("Canvas");
    n.addComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    // The anchors coincide, so the size field is the size itself: 4 × 3.
    setRect(n, RectData{{0, 0}, {0, 0}, {0, 0}, {4, 3}, {0.5f, 0.5f}});
    n.setLocalPosition({1, 2, 3});
    h.frame();
    expectNear(rectSize(n), {4, 3});
    expectNear(n.position(), {1, 2, 3});
}

TEST(Canvas, AnUnknownRenderModeIsLoggedAndLeftInPlace) {
    Harness h;
    Node& n = h.root("Canvas");
    // The cast makes a value without an enumerator; the node's own rectangle has to survive it.
    n.addComponent<Canvas>()->renderMode = static_cast<Canvas::RenderMode>(7);
    setRect(n, RectData{{0, 0}, {0, 0}, {0, 0}, {4, 3}, {0.5f, 0.5f}});
    h.frames(2);
    expectNear(rectSize(n), {4, 3});
    EXPECT_TRUE(h.logged("Canvas Canvas: unknown render mode 7, placed as a world-space canvas"));
}

TEST(Canvas, TheScreenCentreOfAWidgetIsWhereThePointerPressesIt) {
    struct Case {
        bool cameraMode;
    } cases[] = {{false}, {true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cameraMode ? "camera" : "overlay");
        Harness h;
        Node& c = uitest::overlayCanvas(h);
        if (k.cameraMode) {
            auto* canvas = c.getComponent<Canvas>();
            canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
            canvas->worldCamera = &cameraAt(h, {0, 0, -10});
            canvas->planeDistance = 10;
        }
        Node& b = uitest::imageBox(c, "B", {300, 200}, {50, 40});
        glm::vec2 centre;
        // The centre comes back through the second argument; false means that there is no screen
        // place, as for the node without a canvas below.
        ASSERT_TRUE(screenCentreOf(b, centre));
        expectNear(centre, {300, 200}, 1e-2f);
    }
    Harness h;
    Node& loose = h.root("Loose");
    glm::vec2 centre;
    EXPECT_FALSE(screenCentreOf(loose, centre));
}

#pragma once

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// The size of the game's screen in pixels and its orientation. Choosing a portrait orientation
// on a landscape screen (or the reverse) turns the screen: width and height swap.
struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    void setOrientation(ScreenOrientation o);
};

// The game's view of the current engine's screen.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static ScreenOrientation orientation();
    static void setOrientation(ScreenOrientation o);
};

} // namespace engine

#include "scenes/Scenes.h"

#include "scenes/DemoScene.h"

namespace avicle {

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    registerDemoScene();
}

} // namespace avicle

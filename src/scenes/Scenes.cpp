#include "scenes/Scenes.h"

#include "flight/FlightComponents.h"
#include "platform/physics/Physics.h"
#include "scenes/DemoScene.h"
#include "scenes/DroneTemplate.h"
#include "scenes/FlightTestScene.h"

namespace avicle {

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::registerPhysicsComponents();
    registerFlightComponents();
    registerDemoScene();
    registerDroneTemplate();
    registerFlightTestScene();
}

} // namespace avicle

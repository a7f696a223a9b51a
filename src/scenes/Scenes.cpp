/*
 * Gathers the registration calls of the engine modules and the game into one function that does
 * its work once per process. Engine component classes go first, the game's components and scenes
 * follow, and the placeholder scenes come last because they fill the names still free.
 */
#include "scenes/Scenes.h"

#include "EngineCore/BlockComponents.h"
#include "editor/EditorComponents.h"
#include "app/AppComponents.h"
#include "ar/ArComponents.h"
#include "flight/FlightComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/touch/TouchButton.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderComponents.h"
#include "platform/services/ARSession.h"
#include "lessons/LFlesson.h"
#include "platform/ui/Ui.h"
#include "workshop/WorkshopComponents.h"
#include "scenes/ARScene.h"
#include "scenes/BlockTemplates.h"
#include "scenes/DemoScene.h"
#include "scenes/DroneTemplate.h"
#include "scenes/FlightTestScene.h"
#include "scenes/LobbyScene.h"
#include "scenes/MainScene.h"
#include "scenes/NetworkRaceScene.h"
#include "scenes/PlaceholderScenes.h"
#include "scenes/WorkshopScene.h"
#include "scenes/ProgrammingScene.h"
#include "scenes/RaceScene.h"
#include "missions/MissionComponents.h"
#include "racing/RacingComponents.h"

namespace avicle {

void registerAll() {
    // The flag is set before the work starts, so a call made from within one of the registrations
    // returns at once instead of starting over.
    static bool done = false;
    if (done) return;
    done = true;
    engine::registerPhysicsComponents();
    engine::registerUiComponents();
    engine::registerRenderComponents();
    engine::registerAudioComponents();
    engine::registerARComponents();
    engine::registerTouchComponents();
    registerFlightComponents();
    registerBlockComponents();
    registerEditorComponents();
    registerDemoScene();
    registerDroneTemplate();
    registerFlightTestScene();
    registerBlockTemplates();
    registerProgrammingScene();
    registerAppComponents();
    registerLessonComponents();
    registerArComponents();
    registerMainScene();
    registerARScenes();
    registerRacingComponents();
    registerRaceScenes();
    // Registered ahead of the residential scene, whose builder adds mission components such as
    // DeliveryManager and MapMarker to its nodes. Put a new scene's registration above the
    // placeholders, or they may take its name first.
    registerMissionComponents();
    registerResidentialScene();
    registerWorkshopComponents();
    registerWorkshopScene();
    registerCityScene();
    registerLobbyScene();
    registerNetworkRaceScene();
    // Last: the menu's targets that no scene above has taken.
    registerPlaceholderScenes();
}

} // namespace avicle

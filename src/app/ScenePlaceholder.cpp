/*
 * Logs the name of the absent mode when the scene starts, and registers Back by name, which loads
 * the "Main" scene.
 */
#include "app/ScenePlaceholder.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ScenePlaceholder::reflect(Reflector& r) {
    r.field("sceneName", sceneName);
    r.method("Back", &ScenePlaceholder::Back);
}

void ScenePlaceholder::Start() {
    Debug::log("\"" + sceneName + "\" is not in the game yet");
}

void ScenePlaceholder::Back() {
    SceneManager::loadScene("Main");
}

} // namespace avicle

/*
 * Fills two of the shared default hooks, which a ScenarioRunner takes by value when constructed,
 * so this has to run before the runner is made.
 */
#include "main/UiScenarioHooks.h"

#include "main/ScenarioRunner.h"
#include "platform/ui/Ui.h"

namespace avicle {

void installUiScenarioHooks() {
    ScenarioHooks& hooks = defaultScenarioHooks();
    hooks.screenCentre = engine::screenCentreOf;
    hooks.typeText = engine::typeIntoInputField;
}

} // namespace avicle

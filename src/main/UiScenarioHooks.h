#pragma once

namespace avicle {

// Lets scenario scripts click interface nodes and type into input fields.
void installUiScenarioHooks();

} // namespace avicle

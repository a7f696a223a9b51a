/*
 * Fills in the references that the ghost's Transform and Layout return, taken from its own node.
 */
#include "EngineCore/ZR_GhostBlock.h"

#include "EngineCore/I_ZR_BlockLayout.h"
#include "EngineCore/I_ZR_BlockSection.h"
#include "EngineCore/I_ZR_BlocksStack.h"
#include "editor/I_ZR_Drag.h"

namespace avicle {

void ZR_GhostBlock::Awake() {
    _transform = &node();
    _layout = getComponent<I_ZR_BlockLayout>();
}

} // namespace avicle

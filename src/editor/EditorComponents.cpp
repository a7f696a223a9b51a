/*
 * Registers the editor's component types with the global registry, then installs the hook through
 * which ZR_Block adds and removes its spots. The hook receives the manager as a plain
 * engine::Component and casts it back here, so its signature does not name the drag-and-drop
 * manager.
 */
#include "editor/EditorComponents.h"

#include "EngineCore/ZR_Block.h"
#include "editor/CustomScrollRect.h"
#include "editor/ZR_Canvas.h"
#include "editor/ZR_DragBlock.h"
#include "editor/ZR_DragDropManager.h"
#include "editor/ZR_DragOperation.h"
#include "editor/ZR_DragSelectionVariable.h"
#include "editor/ZR_DragTrigger.h"
#include "editor/ZR_Inspector.h"
#include "editor/ZR_Pointer.h"
#include "editor/ZR_Raycaster.h"
#include "editor/ZR_SpotBlockBody.h"
#include "editor/ZR_SpotBlockInput.h"
#include "editor/ZR_SpotOuterArea.h"
#include "editor/ZR_SpotProgEnvViewport.h"
#include "editor/ZR_SpotProgrammingEnv.h"
#include "editor/ZR_UI_BlocksSelectionViewer.h"
#include "editor/ZR_UI_ContextMenuManager.h"
#include "editor/ZR_UI_NewVariablePanel.h"
#include "editor/ZR_UI_SelectionBlock.h"
#include "editor/ZR_UI_SelectionBlockChoices.h"
#include "editor/ZR_UI_SelectionButton.h"
#include "editor/ZR_UI_SelectionPanel.h"
#include "editor/ZR_UI_VariableViewer.h"
#include "platform/core/ComponentRegistry.h"

namespace avicle {

void registerEditorComponents() {
    auto& r = engine::ComponentRegistry::global();
    r.add<ZR_Canvas>();
    r.add<ZR_Pointer>();
    r.add<ZR_Raycaster>();
    r.add<ZR_Inspector>();
    r.add<ZR_SpotBlockBody>();
    r.add<ZR_SpotBlockInput>();
    r.add<ZR_SpotOuterArea>();
    r.add<ZR_SpotProgEnvViewport>();
    r.add<ZR_SpotProgrammingEnv>();
    r.add<ZR_DragDropManager>();
    r.add<ZR_DragBlock>();
    r.add<ZR_DragTrigger>();
    r.add<ZR_DragOperation>();
    r.add<ZR_DragSelectionBlock>();
    r.add<ZR_DragSelectionVariable>();
    r.add<ZR_UI_ContextMenuManager>();
    r.add<ZR_UI_BlocksSelectionViewer>();
    r.add<ZR_UI_SelectionPanel>();
    r.add<ZR_UI_SelectionButton>();
    r.add<ZR_UI_SelectionBlock>();
    r.add<ZR_UI_SelectionBlockChoices>();
    r.add<ZR_UI_NewVariablePanel>();
    r.add<ZR_UI_VariableViewer>();
    r.add<CustomScrollRect>();
    // The hook is assigned, not appended, so a second call only puts an equal one in its place. It
    // captures nothing: the manager comes in with each call.
    ZR_Block::spotRegistrar = [](engine::Component& manager, I_ZR_Spot& spot, bool add) {
        auto* m = engine::componentCast<ZR_DragDropManager>(&manager);
        // A component of another type is ignored, and the spot lists stay as they were.
        if (!m) return;
        // Repeats do no harm: a spot already listed is not listed twice, and removing one that is
        // not listed changes nothing.
        if (add)
            m->AddToSpotsList(&spot);
        else
            m->RemoveFromSpotsList(&spot);
    };
}

} // namespace avicle

#pragma once

namespace avicle {

// Adds the editor's components to the component registry and lets blocks list their spots with
// the drag-and-drop manager; safe to call more than once.
void registerEditorComponents();

} // namespace avicle

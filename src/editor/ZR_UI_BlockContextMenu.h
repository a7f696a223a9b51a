#pragma once

#include "editor/I_ZR_UI_ContextMenu.h"
#include "editor/ZR_Text.h"
#include "platform/core/Component.h"

#include <memory>

namespace avicle {

class I_ZR_Block;
class ZR_DragDropManager;
class ZR_UI_ContextMenuManager;

// Menu 0: opened on a block, shows its instruction's short name and offers Duplicate, Delete and
// Cancel. Its title is the text of its first child.
class ZR_UI_BlockContextMenu : public engine::Component, public I_ZR_UI_ContextMenu {
    ENGINE_COMPONENT(ZR_UI_BlockContextMenu)
public:
    void reflect(engine::Reflector& r) override;
    void Awake() override;

    ZR_Text* Title() override { return _title.get(); }
    void Open(engine::Component* target, const std::vector<std::string>& options) override;
    void Close() override;

    void Duplicate();
    void Delete();
    void Cancel();

    I_ZR_Block* targetBlock() const { return _targetBlock.get(); }

private:
    void resolve();
    void keepOnScreen();

    engine::Ref<ZR_UI_ContextMenuManager> _contextMenuManager;
    engine::Ref<I_ZR_Block> _targetBlock;
    engine::Ref<ZR_DragDropManager> _dragDropManager;
    std::unique_ptr<ZR_Text> _title;
};

} // namespace avicle

#pragma once

#include <string>
#include <vector>

namespace engine {
class Component;
}

namespace avicle {

class ZR_Text;

// A pop-up menu of the editor: the block menu (0) or the save/load menu (1).
class I_ZR_UI_ContextMenu {
public:
    virtual ~I_ZR_UI_ContextMenu() = default;
    virtual ZR_Text* Title() = 0;
    // Fills and shows the menu for the target (a block, or a programming environment).
    virtual void Open(engine::Component* target, const std::vector<std::string>& options) = 0;
    virtual void Close() = 0;
};

} // namespace avicle

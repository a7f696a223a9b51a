#pragma once

#include "editor/ZR_DragSelectionBlock.h"
#include "editor/ZR_Text.h"

#include <memory>

namespace avicle {

// The drag of a variable's palette item: the new variable block carries the variable's name.
class ZR_DragSelectionVariable : public ZR_DragSelectionBlock {
    ENGINE_COMPONENT(ZR_DragSelectionVariable)
public:
    void Awake() override;
    void OnDrag() override;

protected:
    void Prepare(engine::Node& block) override;

private:
    std::unique_ptr<ZR_Text> _text;
};

} // namespace avicle

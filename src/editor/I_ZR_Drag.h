#pragma once

namespace avicle {

// The handle by which the editor drags a block (the editor gives it its kinds).
class I_ZR_Drag {
public:
    virtual ~I_ZR_Drag() = default;
};

} // namespace avicle

#pragma once

namespace avicle {

// A place where a dragged block or operation can be dropped (the editor gives it its kinds).
class I_ZR_Spot {
public:
    virtual ~I_ZR_Spot() = default;
};

} // namespace avicle

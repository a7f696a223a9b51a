#pragma once

#include "EngineCore/ZR_Listeners.h"

namespace avicle {

class I_ZR_Block;

// An event whose listeners take the block it is about.
using ZR_Event = ZR_Listeners<I_ZR_Block*>;

} // namespace avicle

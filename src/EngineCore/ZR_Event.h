#pragma once

#include "platform/core/Event.h"

namespace avicle {

class I_ZR_Block;

// An event whose listeners take the block it is about.
using ZR_Event = engine::Event<I_ZR_Block*>;

} // namespace avicle

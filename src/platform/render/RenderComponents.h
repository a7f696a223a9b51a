#pragma once

#include "platform/render/Animator.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

// Makes MeshRenderer, LineRenderer, Light and Animator known by class name. Safe to call more
// than once.
void registerRenderComponents();

} // namespace engine

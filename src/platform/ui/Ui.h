#pragma once

#include "platform/ui/BaseRaycaster.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Outline.h"
#include "platform/ui/PhysicsRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiSystem.h"

#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace engine {

// Registers every interface component class by name (for scenes, copies and scripts). Safe to
// call any number of times.
void registerUiComponents();

// The screen pixel at the centre of an interface node, as the pointer would have to be to press
// it; false when the node is not on a canvas.
bool screenCentreOf(Node& node, glm::vec2& centre);
// Types into the input field on the node and ends the edit; false (with the reason) when there
// is no field or it takes no typing.
bool typeIntoInputField(Node& node, std::string_view text, std::string& error);

} // namespace engine

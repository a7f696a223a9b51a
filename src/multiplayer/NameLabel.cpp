#include "multiplayer/NameLabel.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace avicle {

void showName(engine::Text& label, const std::string& name, int largest) {
    constexpr int kSmallest = 12;
    // A little room at the ends, so that the first and last letters keep clear of the row's edge.
    const float room = engine::rectSize(label.node()).x - 8.0f;
    int size = largest;
    label.fontSize = size;
    while (size > kSmallest && room > 0.0f && label.preferredWidthOf(name) > room)
        label.fontSize = --size;
    label.setText(name);
}

} // namespace avicle

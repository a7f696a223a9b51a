/*
 * Fills one row of the results board, each setter writing its own label and skipping it when the
 * reference is not set.
 */
#include "multiplayer/PlayerPosition.h"

#include "multiplayer/NameLabel.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"
#include "racing/TimeText.h"

namespace avicle {

void PlayerPosition::reflect(engine::Reflector& r) {
    Component::reflect(r);
    r.ref("nameText", nameText);
    r.ref("timeText", timeText);
    r.ref("positionText", positionText);
    r.field("fLapTime", fLapTime);
    r.method("UpdateName", &PlayerPosition::UpdateName);
    r.method("UpdateTime", &PlayerPosition::UpdateTime);
    r.method("UpdatePosition", &PlayerPosition::UpdatePosition);
}

void PlayerPosition::UpdateName(std::string name) {
    if (!nameText) return;
    // Read on the first call only, 0 meaning not read yet, so that later names are fitted from the
    // built size and not from whatever size the label has by then.
    if (nameSize_ == 0) nameSize_ = nameText->fontSize;
    showName(*nameText, name, nameSize_);
}

void PlayerPosition::UpdateTime(float time) {
    fLapTime = time;
    if (timeText) timeText->setText(fixedText(time, 2));
}

void PlayerPosition::UpdatePosition(std::string position) {
    if (positionText) positionText->setText(std::move(position));
}

} // namespace avicle

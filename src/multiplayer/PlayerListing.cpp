/*
 * Shows one player in a row and follows that player's property changes. SetPlayerInfo ties the row
 * to its player and must come first, since property changes are ignored until then. The tick
 * follows the property "RandomNumber"; the Ready flag is separate and is set from outside by
 * PlayerListingMenu.
 */
#include "multiplayer/PlayerListing.h"

#include "multiplayer/NameLabel.h"
#include "platform/core/Node.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace avicle {

using namespace engine;

void PlayerListing::reflect(Reflector& r) {
    Component::reflect(r);
    r.ref("_text", _text);
    r.ref("tickImage", tickImage);
    r.field("Ready", Ready);
}

void PlayerListing::SetPlayerText(const PlayerRef& player) {
    if (!player) return;
    if (_text) {
        // showName changes the font size of the label, so the built size is kept on the first
        // call; 0 means not yet kept. If a long name shrank a label from 30 to 20, the next name
        // would otherwise start from 20 and never grow back.
        if (nameSize_ == 0) nameSize_ = _text->fontSize;
        showName(*_text, player->nickName(), nameSize_);
    }
    // This only ever switches the tick on; switching it off is left to the property change.
    if (player->isMasterClient() && tickImage) tickImage->setActive(true);
}

void PlayerListing::SetPlayerInfo(const PlayerRef& player) {
    player_ = player;
    SetPlayerText(player);
}

void PlayerListing::OnPlayerPropertiesUpdate(const PlayerRef& target, const NetProperties& changed) {
    // Each row hears the changes of the whole room, so it must pick out its own player and the one
    // property it shows.
    if (!player_ || target != player_ || changed.find("RandomNumber") == changed.end()) return;
    SetPlayerText(target);
    const NetProperties& props = target->customProperties();
    const auto ready = props.find("RandomNumber");
    // A value that is missing or not a boolean counts as not ready.
    if (tickImage) tickImage->setActive(ready != props.end() && ready->second.isBool() && ready->second.asBool());
}

} // namespace avicle

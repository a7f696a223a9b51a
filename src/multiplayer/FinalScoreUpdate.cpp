/*
 * Carries a finish time from one player to the boards of the room by way of player properties.
 * LastScoreUpdate only publishes the time; the row is added when the property change comes back
 * through OnPlayerPropertiesUpdate, so the local player's time takes the same path as everybody
 * else's.
 */
#include "multiplayer/FinalScoreUpdate.h"

#include "multiplayer/PlayerPosition.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/net/Network.h"

namespace avicle {

using namespace engine;

namespace {
// Takes the number of rows with the new one included: the second row gives "2nd". Whatever is not
// 1, 2 or 3 gives "4th", which suits rooms of four players.
std::string placeText(std::size_t rows) {
    switch (rows) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    default: return "4th";
    }
}

// Null for no player or no published time. The result points at the stored value instead of
// copying it, so use it at once and do not keep it.
const NetValue* lastScoreOf(const PlayerRef& player) {
    if (!player) return nullptr;
    const NetProperties& props = player->customProperties();
    const auto it = props.find("LastScore");
    return it == props.end() ? nullptr : &it->second;
}
} // namespace

void FinalScoreUpdate::reflect(Reflector& r) {
    Component::reflect(r);
    r.ref("content", content);
    r.ref("scoreTile", scoreTile);
    r.method("LastScoreUpdate", &FinalScoreUpdate::LastScoreUpdate);
}

void FinalScoreUpdate::LastScoreUpdate(float score) {
    _myCustomProperties["LastScore"] = score;
    if (const PlayerRef& me = Network::localPlayer()) me->setCustomProperties(_myCustomProperties);
}

void FinalScoreUpdate::OnPlayerPropertiesUpdate(const PlayerRef& target, const NetProperties& changed) {
    const NetValue* score = lastScoreOf(target);
    Debug::log((target ? target->toString() : std::string()) + (score ? score->toText() : std::string()));
    // Other properties, such as the ready state, arrive here too; without this check each of them
    // would add a row.
    if (changed.find("LastScore") != changed.end()) UpdateScore(target);
}

void FinalScoreUpdate::UpdateScore(const PlayerRef& player) {
    if (!scoreTile || !content || !player) return;
    // The copy goes under the content node straight away, so the child count read below already
    // includes it: with one row there before, the count is 2 and the place "2nd".
    Node& row = engine().instantiate(scoreTile->node(), content.get());
    row.setActive(true);
    auto* position = row.getComponent<PlayerPosition>();
    if (!position) return;
    position->UpdateName(player->nickName());
    position->UpdateTime(SetPlayerText(player));
    position->UpdatePosition(placeText(content->childCount()));
}

// A time that is missing or not a number gives -1, which no real lap time can be.
float FinalScoreUpdate::SetPlayerText(const PlayerRef& player) const {
    const NetValue* score = lastScoreOf(player);
    return score && score->isNumber() ? score->asFloat() : -1.0f;
}

} // namespace avicle

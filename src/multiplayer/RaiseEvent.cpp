/*
 * Runs the countdown on the room's master and mirrors it to the other members by events. Start, or
 * a later switch of master, launches a routine that lowers timerCount each second, shows it and
 * sends it. At zero the master starts its own match and raises START_EVENT, on which the others
 * start theirs. timerRuning ends the countdown and also marks the race as started, so losing the
 * room after that no longer brings up the notice.
 */
#include "multiplayer/RaiseEvent.h"

#include "multiplayer/NetworkInstantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/net/Network.h"
#include "platform/ui/Text.h"
#include "racing/TimeText.h"

namespace avicle {

using namespace engine;

namespace {
// The count carries no words: the label in front of it is always empty.
const std::string kLabel;
} // namespace

void RaiseEvent::reflect(Reflector& r) {
    Component::reflect(r);
    r.ref("_text", _text);
    r.field("timerRuning", timerRuning);
    r.field("timerCount", timerCount);
    r.ref("networkInstantiate", networkInstantiate);
    r.ref("noRoomNotice", noRoomNotice);
    r.method("StartRace", &RaiseEvent::StartRace);
    r.method("StartTimer", &RaiseEvent::StartTimer);
    r.method("timeCount", &RaiseEvent::timeCount);
}

void RaiseEvent::Start() {
    if (auto found = engine().findObjectsOfType<NetworkInstantiate>(true); !found.empty())
        networkInstantiate = found.front();
    if (noRoomNotice) noRoomNotice->setActive(false);
    if (!Network::inRoom())
        showNoRoom();
    else if (Network::isMasterClient())
        startCounting();
}

void RaiseEvent::startCounting() {
    // _counting stays set once the routine has begun, so a member made master again does not run a
    // second one and count two a second.
    if (_counting || !timerRuning) return;
    _counting = true;
    startRoutine(time());
}

void RaiseEvent::showNoRoom() {
    if (!timerRuning) return; // racing already: the lap goes on, the board shows at the finish
    if (_text) _text->setText("");
    if (noRoomNotice) noRoomNotice->setActive(true);
}

void RaiseEvent::OnMasterClientSwitched(const PlayerRef&) {
    if (Network::isMasterClient()) startCounting();
}

void RaiseEvent::OnLeftRoom() {
    showNoRoom();
}

void RaiseEvent::OnDisconnected(DisconnectCause) {
    showNoRoom();
}

Routine RaiseEvent::time() {
    while (true) {
        // Tested after each wait, so the routine ends one second after the last count.
        if (!timerRuning) co_return;
        timeCount();
        co_await WaitForSeconds{1.0f};
    }
}

void RaiseEvent::timeCount() {
    // From 10 the first call shows 9 at once; the tenth, nine seconds later, finds 1, drops to 0
    // and starts the race.
    const std::int32_t was = timerCount;
    timerCount -= 1;
    if (was == 1) {
        timerRuning = false;
        StartRace();
    }
    StartTimer();
}

void RaiseEvent::StartTimer() {
    if (_text) _text->setText(kLabel + " " + std::to_string(timerCount));
    Network::raiseEvent(Timer_EVENT, NetArray{kLabel, static_cast<float>(timerCount)}, {ReceiverGroup::Others},
                        SendOptions::unreliable());
}

void RaiseEvent::StartRace() {
    if (networkInstantiate) networkInstantiate->StartMatch();
    // Sent only once, so it goes reliably, while a lost count is replaced by the next one. Others
    // leaves out the sender, hence the direct StartMatch above.
    Network::raiseEvent(START_EVENT, NetArray{"Start"}, {ReceiverGroup::Others}, SendOptions::reliable());
}

void RaiseEvent::OnEvent(const EventData& e) {
    Debug::log("Event " + std::to_string(e.code));
    // Other codes, such as Ready_EVENT, leave here without a warning.
    if (e.code != Timer_EVENT && e.code != START_EVENT) return;
    // Only the room's master counts down and starts; the room stamps who raised the event.
    const PlayerRef master = Network::masterClient();
    if (!master || e.sender != master->actorNumber()) {
        Debug::logWarning("Race start event " + std::to_string(e.code) + " from a member who is not the master: ignored");
        return;
    }
    if (e.code == Timer_EVENT) {
        const NetValue& label = e.customData[std::size_t{0}];
        const NetValue& count = e.customData[1];
        if (_text) _text->setText(label.asString() + " " + plainNumber(count.asFloat()));
        return;
    }
    if (!e.customData.isArray()) {
        Debug::logWarning("Race start event without its payload: ignored");
        return;
    }
    // This also keeps startCounting from running if this member becomes master later.
    timerRuning = false; // started: nothing counts down here again
    if (networkInstantiate) networkInstantiate->StartMatch();
}

} // namespace avicle

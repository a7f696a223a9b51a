#pragma once

#include "platform/core/Routine.h"
#include "platform/net/NetworkCallbacks.h"

#include <cstdint>

namespace engine {
class Text;
}

namespace avicle {

class NetworkInstantiate;

// The race start: the master counts down once a second and tells everybody; at zero every
// member starts the race at once.
class RaiseEvent : public engine::NetworkBehaviour {
    ENGINE_COMPONENT(RaiseEvent)
public:
    static constexpr std::uint8_t Timer_EVENT = 0;
    static constexpr std::uint8_t START_EVENT = 1;
    static constexpr std::uint8_t Ready_EVENT = 2;

    engine::Ref<engine::Text> _text;
    bool timerRuning = true;
    std::int32_t timerCount = 10;
    engine::Ref<avicle::NetworkInstantiate> networkInstantiate;
    // Shown on the start screen instead of the count when this player is in no room (never was,
    // or the connection went): nobody will count down, and the way out is the Leave button.
    engine::Ref<engine::Node> noRoomNotice;

    void reflect(engine::Reflector& r) override;
    void Start() override;

    void StartRace();
    void StartTimer();
    void timeCount();
    engine::Routine time();

    void OnEvent(const engine::EventData& e) override;
    // A master who leaves before the start hands the countdown to the new master.
    void OnMasterClientSwitched(const engine::PlayerRef& newMaster) override;
    void OnLeftRoom() override;
    void OnDisconnected(engine::DisconnectCause cause) override;

private:
    void startCounting();
    void showNoRoom();
    bool _counting = false;
};

} // namespace avicle

#pragma once

#include "multiplayer/RoomCanvaces.h"
#include "platform/net/NetworkCallbacks.h"

namespace engine {
class InputField;
}

namespace avicle {



// The create button (join the named room, creating it when nobody has) and the way back to the
// menu.
class CreateRoomMenu : public engine::NetworkBehaviour {
    ENGINE_COMPONENT(CreateRoomMenu)
public:
    engine::Ref<engine::InputField> _roomName;
    engine::Ref<RoomCanvaces> _roomCanvaces;

    void reflect(engine::Reflector& r) override;
    void FirstInitialize(RoomCanvaces* canvases) { _roomCanvaces = canvases; }

    void OnClick_CreateRoom();
    void MainMenuOpen();
    // The drone chooser, whose choice the race takes; it comes back here.
    void ChooseDrone();

    void OnCreatedRoom() override;
    void OnCreateRoomFailed(int code, const std::string& message) override;
};

// How every race room is made: four players at most, property changes seen by all, the sender
// included.
engine::RoomOptions raceRoomOptions();

} // namespace avicle

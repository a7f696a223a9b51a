#pragma once

#include "platform/core/Component.h"
#include "platform/net/NetTypes.h"

namespace engine {
class Text;
}

namespace avicle {

// One row of the room list: the room's name; pressing it joins the room.
class RoomListing : public engine::Component {
    ENGINE_COMPONENT(RoomListing)
public:
    engine::Ref<engine::Text> _text;

    void reflect(engine::Reflector& r) override;

    const engine::RoomInfo& RoomInfo() const { return roomInfo_; }
    // The label shows the room's name; the player count is not shown.
    void SetRoomInfo(const engine::RoomInfo& info, int playerCount);
    void Onclick_Button();

private:
    int nameSize_ = 0; // the label's font size as built, the largest a name is shown at
    engine::RoomInfo roomInfo_;
};

} // namespace avicle

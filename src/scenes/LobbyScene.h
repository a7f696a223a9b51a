#pragma once

namespace avicle {

// The online lobby: the connect screen, the create-or-join screen with the live room list and
// the current room with its players, ready and start; and the row templates "Lobby/RoomListing"
// and "Lobby/PlayerListing".
void registerLobbyScene();

} // namespace avicle

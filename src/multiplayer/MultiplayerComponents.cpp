/*
 * Makes the online component classes known to the global registry, along with the platform's
 * network components and the settings asset, and tells the score service where to find the
 * player's name. The registrations happen on the first call only, while the name source is set
 * again on each call. The name itself is looked up when the service asks for it, so a name changed
 * after registration still counts. A new component class of the online game needs its own line in
 * the list.
 */
#include "multiplayer/MultiplayerComponents.h"

#include "multiplayer/CreateOrJoinRoomCanvas.h"
#include "multiplayer/CreateRoomMenu.h"
#include "multiplayer/CurrentRoomCanvas.h"
#include "multiplayer/FinalScoreUpdate.h"
#include "multiplayer/InstantiateExample.h"
#include "multiplayer/LeaveRoomMenu.h"
#include "multiplayer/MasterManager.h"
#include "multiplayer/NetworkInstantiate.h"
#include "multiplayer/PlayerListing.h"
#include "multiplayer/PlayerListingMenu.h"
#include "multiplayer/PlayerPosition.h"
#include "multiplayer/QuickInstantiate.h"
#include "multiplayer/RaiseEvent.h"
#include "multiplayer/RandomCustomPropertyGernator.h"
#include "multiplayer/RoomCanvaces.h"
#include "multiplayer/RoomListing.h"
#include "multiplayer/EmptyListNotice.h"
#include "multiplayer/RoomListingMenu.h"
#include "multiplayer/SimpleObjectMover.h"
#include "multiplayer/SingletonRefrences.h"
#include "multiplayer/TestConnect.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/net/NetworkView.h"
#include "platform/services/GameServices.h"
#include "racing/LeaderboardIds.h"

namespace avicle {

void registerMultiplayerComponents() {
    // A static local is initialised once, on the first pass, and the language guards this against
    // several threads; the value serves only to carry that single run.
    static const bool once = [] {
        engine::registerNetComponents();
        auto& r = engine::ComponentRegistry::global();
        r.add<SingletonRefrences>();
        r.add<TestConnect>();
        r.add<RoomCanvaces>();
        r.add<CreateOrJoinRoomCanvas>();
        r.add<CurrentRoomCanvas>();
        r.add<CreateRoomMenu>();
        r.add<RoomListingMenu>();
        r.add<EmptyListNotice>();
        r.add<RoomListing>();
        r.add<LeaveRoomMenu>();
        r.add<PlayerListingMenu>();
        r.add<PlayerListing>();
        r.add<RandomCustomPropertyGernator>();
        r.add<NetworkInstantiate>();
        r.add<QuickInstantiate>();
        r.add<InstantiateExample>();
        r.add<RaiseEvent>();
        r.add<FinalScoreUpdate>();
        r.add<PlayerPosition>();
        r.add<SimpleObjectMover>();
        // Kept inside the guarded block so that the asset's maker, too, is added just once.
        registerMasterManagerAsset();
        return true;
    }();
    (void)once;
    // The scores this game keeps carry the nickname the player chose in the menu, as typed; the
    // settings asset is only looked at, so a scene that has not loaded it keeps the default name.
    engine::GameServices::setPlayerNameSource([] {
        // The source may be asked while no engine is running; the default name is the answer then.
        if (engine::Engine* e = engine::Engine::current()) {
            const std::vector<MasterManager*> found = e->module<LoadedAssets>().findAll<MasterManager>();
            // Exactly one loaded asset gives a clear answer; with none or several the default name
            // is used. The field is read directly because NickName() adds a fresh random number on
            // each call, and the scores would carry a different name each time.
            if (found.size() == 1 && found.front()->_gameSettings) return found.front()->_gameSettings->_nickName;
        }
        return std::string(kDefaultNickName);
    });
}

} // namespace avicle

#pragma once

#include "platform/core/Component.h"
#include "platform/net/NetValue.h"
#include "platform/net/Player.h"
#include "platform/net/NetTypes.h"

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>

namespace engine {

// When and from whom a call or a state update came.
struct NetMessageInfo {
    PlayerRef sender;
    // The server's clock when the message was sent; `Network::time()` minus this is its age.
    double sentServerTime = 0.0;
};

// The state of one networked object, written by its owner and read by everyone else, value by
// value in the same order.
class NetworkStream {
public:
    explicit NetworkStream(bool writing, NetArray values = {}) : writing_(writing), values_(std::move(values)) {}

    bool isWriting() const { return writing_; }
    bool isReading() const { return !writing_; }
    void sendNext(NetValue v) { values_.push_back(std::move(v)); }
    void sendNext(const glm::vec3& v);
    void sendNext(const glm::quat& q);
    // Nil once the owner's values are used up.
    NetValue receiveNext();
    glm::vec3 receiveVector3();
    glm::quat receiveQuaternion();
    const NetArray& values() const { return values_; }

private:
    bool writing_;
    NetArray values_;
    std::size_t read_ = 0;
};

// A component whose state streams from its owner to the other members at the serialisation rate.
class NetworkObservable {
public:
    virtual ~NetworkObservable() = default;
    virtual void OnSerializeView(NetworkStream& stream, const NetMessageInfo& info) = 0;
};

// The networked identity of an object: remote calls address it, its owner streams the state of
// the observable components of its node. Objects spawned through the network get their view id
// and owner before they are created; views placed in a scene carry a fixed id below 1000 and
// belong to the room's master.
class NetworkView : public Component {
    ENGINE_COMPONENT(NetworkView)
public:
    int viewID = 0;
    // 0: a scene object (the master's); otherwise the actor number of the player who spawned it.
    int ownerActorNr = 0;
    // What the spawner handed over with the copy.
    NetArray instantiationData;

    void reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    bool isMine() const;
    bool isSceneView() const { return ownerActorNr == 0; }
    PlayerRef owner() const;

    using RpcHandler = std::function<void(const NetArray& args, const NetMessageInfo& info)>;
    // A method remote calls may name.
    void registerRpc(const std::string& method, RpcHandler handler);
    // Calls `method` with `args` on this object at the target: All runs here at once and on the
    // others; MasterClient runs here at once when this client is the master.
    void rpc(const std::string& method, RpcTarget target, NetArray args = {});

    // Runs a call that arrived (or a local one). False when no such method is registered.
    bool invoke(const std::string& method, const NetArray& args, const NetMessageInfo& info);
    // The components of this node that stream state.
    std::vector<NetworkObservable*> observed() const;

private:
    std::map<std::string, RpcHandler, std::less<>> rpcs_;
};

void registerNetComponents();

} // namespace engine

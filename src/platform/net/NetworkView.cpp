/*
 * Carries a networked object's state and remote calls between its components and the service.
 * Stream values are untyped and unnamed, so a reader must take them in the order they were
 * written. A view joins the service while enabled, sends calls through it, and runs a named call
 * from its own handler table. Ownership is worked out on demand from the actor number and the
 * current room.
 */
#include "platform/net/NetworkView.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/net/NetworkService.h"

namespace engine {

void NetworkStream::sendNext(const glm::vec3& v) {
    sendNext(NetValue(v.x));
    sendNext(NetValue(v.y));
    sendNext(NetValue(v.z));
}

void NetworkStream::sendNext(const glm::quat& q) {
    sendNext(NetValue(q.x));
    sendNext(NetValue(q.y));
    sendNext(NetValue(q.z));
    sendNext(NetValue(q.w));
}

// Reading past the end yields an empty value and leaves the position alone, so a short stream
// doesn't fail.
NetValue NetworkStream::receiveNext() {
    if (read_ >= values_.size()) return {};
    return values_[read_++];
}

glm::vec3 NetworkStream::receiveVector3() {
    const float x = receiveNext().asFloat();
    const float y = receiveNext().asFloat();
    const float z = receiveNext().asFloat();
    return {x, y, z};
}

// Named locals fix the order of reads, which constructor arguments would not. The stream holds x,
// y, z, w, while glm's constructor takes w first.
glm::quat NetworkStream::receiveQuaternion() {
    const float x = receiveNext().asFloat();
    const float y = receiveNext().asFloat();
    const float z = receiveNext().asFloat();
    const float w = receiveNext().asFloat(1.0f);
    return glm::quat(w, x, y, z);
}

void NetworkView::reflect(Reflector& r) {
    Component::reflect(r);
    r.field("viewID", viewID);
    r.field("ownerActorNr", ownerActorNr);
}

void NetworkView::OnEnable() {
    engine().module<NetworkService>().viewEnabled(*this);
}

void NetworkView::OnDisable() {
    // With no service present, there is nothing to leave.
    if (auto* net = engine().findModule<NetworkService>()) net->viewDisabled(*this);
}

// In a room, a view with owner 2 is mine only on actor 2, and a scene view only on the master.
// Outside one, owner 0 also counts as mine.
bool NetworkView::isMine() const {
    const NetworkService& net = engine().module<NetworkService>();
    if (!net.inRoom()) return ownerActorNr == 0 || ownerActorNr == net.localActorNumber();
    if (isSceneView()) return net.isMasterClient();
    return ownerActorNr == net.localActorNumber();
}

PlayerRef NetworkView::owner() const {
    NetworkService& net = engine().module<NetworkService>();
    if (!net.inRoom()) return nullptr;
    return isSceneView() ? net.masterClient() : net.currentRoom()->getPlayer(ownerActorNr);
}

// Registering a name again replaces its earlier handler.
void NetworkView::registerRpc(const std::string& method, RpcHandler handler) {
    rpcs_[method] = std::move(handler);
}

void NetworkView::rpc(const std::string& method, RpcTarget target, NetArray args) {
    engine().module<NetworkService>().sendRpc(*this, method, target, args);
}

bool NetworkView::invoke(const std::string& method, const NetArray& args, const NetMessageInfo& info) {
    auto it = rpcs_.find(method);
    // An empty handler is treated like an unknown name, because calling an empty std::function
    // throws.
    if (it == rpcs_.end() || !it->second) return false;
    it->second(args, info);
    return true;
}

// Built anew on each call in the node's component order, so enabling or disabling a component
// shows in the next result.
std::vector<NetworkObservable*> NetworkView::observed() const {
    std::vector<NetworkObservable*> out;
    for (std::size_t i = 0; i < node().componentCount(); ++i) {
        Component* c = node().componentAt(i);
        if (c->isDestroyed() || !c->enabled()) continue;
        if (auto* o = dynamic_cast<NetworkObservable*>(c)) out.push_back(o);
    }
    return out;
}

void registerNetComponents() {
    // The static's initialiser runs once, so repeated calls register the component a single time.
    static const bool once = [] {
        ComponentRegistry::global().add<NetworkView>();
        return true;
    }();
    (void)once;
}

} // namespace engine

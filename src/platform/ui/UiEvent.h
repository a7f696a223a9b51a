#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Reflector;

// A binding made in the scene: an operation of a component, by its reflected name, with an
// optional argument written as text. Without an argument the widget's value is passed (the
// slider's value, the toggle's state ...); operations without parameters ignore it.
struct PersistentCall {
    Ref<Component> target;
    std::string method;
    std::string argument;

    void reflect(Reflector& r);
    // Runs the operation; a missing target is skipped, an unknown operation is logged.
    void invoke(std::string_view value) const;
};

// A widget's event: the scene's persistent calls run first, in order, then the listeners
// added in code. removeAll() takes the code listeners off; the scene's calls stay.
template <class... Args> class UiEvent : public Event<Args...> {
public:
    std::vector<PersistentCall> persistentCalls;

    void addPersistent(Component* target, std::string method, std::string argument = {}) {
        persistentCalls.push_back({Ref<Component>(target), std::move(method), std::move(argument)});
    }

    void invoke(Args... args) const {
        if (!persistentCalls.empty()) {
            const std::string value = valueText(args...);
            const std::vector<PersistentCall> calls = persistentCalls;
            for (const PersistentCall& c : calls)
                c.invoke(value);
        }
        Event<Args...>::invoke(args...);
    }

private:
    static std::string valueText() { return {}; }
    static std::string valueText(bool v) { return v ? "true" : "false"; }
    static std::string valueText(int v) { return std::to_string(v); }
    static std::string valueText(float v);
    static std::string valueText(const std::string& v) { return v; }
};

std::string uiEventFloatText(float v);

template <class... Args> std::string UiEvent<Args...>::valueText(float v) {
    return uiEventFloatText(v);
}

} // namespace engine

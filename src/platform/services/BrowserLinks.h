#pragma once

#include "platform/core/EngineModule.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens web addresses in the desktop's browser. Only http and https addresses are opened;
// anything else is refused with a log error. Every address is logged and recorded. The
// browser is started (xdg-open, the address as its one argument, no shell) only when the
// system opener was switched on, which the window does, and a display is there; headless runs
// and tests never start anything.
class BrowserLinks : public EngineModule {
public:
    explicit BrowserLinks(Engine& engine) : EngineModule(engine) {}
    ~BrowserLinks() override;
    void onEndOfFrame() override;

    // False when the address was refused or could not be handed on.
    bool open(std::string_view url);
    const std::vector<std::string>& opened() const { return opened_; }

    // Replaces how addresses are handed on (tests record them); null: the system opener.
    using Opener = std::function<bool(const std::string& url)>;
    void setOpener(Opener opener) { opener_ = std::move(opener); }

    // For the whole process: whether the system opener may start a browser.
    static void enableSystemOpener(bool enabled);
    static bool systemOpenerEnabled();
    static bool displayAvailable();
    static bool isWebAddress(std::string_view url);

private:
    bool openWithSystem(const std::string& url);
    void reap();

    Opener opener_;
    std::vector<std::string> opened_;
    std::vector<int> children_;
};

// The game's view: Browser::openURL("https://…").
class Browser {
public:
    static bool openURL(std::string_view url);
};

} // namespace engine

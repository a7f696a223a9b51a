#pragma once

#include <iosfwd>
#include <string>

namespace avicle {

struct BotOptions {
    std::string server;
    std::string room = "Bots";
    // Empty: the game's default name, numbered.
    std::string nickname;
    // The members the room must hold before its master starts.
    int players = 1;
    double seconds = 300.0;
    bool verbose = false;
};

// A headless player of the online race: connects, joins the room (creating it when it is the
// first), readies up, starts the race when it is the room's master and the room is full and
// ready, flies it with the race autopilot and prints the results board once every member's time
// is on it, one row a line ("1st Ann 42.13"). 0 when the race was finished, 1 when it was not
// within the time allowed.
int runBot(const BotOptions& options, std::ostream& out, std::ostream& err);

} // namespace avicle

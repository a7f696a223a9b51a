#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class Engine;
class Node;
} // namespace engine

namespace avicle {

// What the scenario language needs from the interface layer and the window, plugged in where
// they exist.
struct ScenarioHooks {
    // The screen point (pixels, origin bottom left) at the centre of an interface node.
    std::function<bool(engine::Node&, glm::vec2& centre)> screenCentre;
    // Sets an input field's text and ends the edit; false (with `error`) when the node has none.
    std::function<bool(engine::Node&, std::string_view text, std::string& error)> typeText;
    // Saves the window's picture; absent when headless.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
};

// The hooks the linked libraries provide (the interface layer fills them in when present).
ScenarioHooks& defaultScenarioHooks();

// Drives an engine line by line from a scenario script. Exit codes: 0 all went well, 1 an
// expectation failed or an error was logged (a script that tests error paths says
// `allow-errors` and checks them with `expect-log`), 2 the script is wrong (unknown command,
// path or field, bad number, missing argument). The errors logged are listed when it fails.
class ScenarioRunner {
public:
    ScenarioRunner(engine::Engine& engine, std::ostream& out, std::ostream& err,
                   ScenarioHooks hooks = defaultScenarioHooks());

    int runFile(const std::string& file);
    int runText(std::string_view text, std::string_view name = "script");
    // Runs one line; the return value is an exit code as above, 0 to go on.
    int runLine(std::string_view line, int number);

    double frameTime = 1.0 / 60.0;
    int expectations() const { return expectations_; }

private:
    int fail(int number, const std::string& message);
    std::vector<std::string> loggedErrors() const;
    // The exit code once the script stops with `code`: errors in the log fail a passing script.
    int finish(int code);
    engine::Node* node(std::string_view path, int number, int& code);
    engine::Component* component(engine::Node& n, std::string_view cls, std::string_view path, int number,
                                 int& code);
    void frames(int n);

    engine::Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
    ScenarioHooks hooks_;
    std::string file_;
    std::size_t logMark_ = 0;
    std::size_t errorMark_ = 0;
    bool allowErrors_ = false;
    int expectations_ = 0;
};

// Splits a script line into words; "double quotes" and [bracketed lists] stay one word.
std::vector<std::string> splitWords(std::string_view line);

} // namespace avicle

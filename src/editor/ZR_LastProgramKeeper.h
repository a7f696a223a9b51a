#pragma once

#include "platform/core/Component.h"

#include <string>

namespace engine {
class Engine;
}

namespace avicle {

// Keeps the program a player left in the editor: when the scene goes (the Menu button, another
// scene, the game closing) the environment's blocks are written to "LastProgram.ZR" in the data
// folder, beside the saves folder so that the save/load menu does not list it; when the scene
// starts with an empty environment, that file's blocks come back. An empty environment removes
// the file, so that a player who cleared everything starts empty next time.
// Sits on the environment's node.
class ZR_LastProgramKeeper : public engine::Component {
    ENGINE_COMPONENT(ZR_LastProgramKeeper)
public:
    void reflect(engine::Reflector& r) override;
    // After the editor's managers, which the loaded blocks register with.
    int executionOrder() const override { return 100; }
    void Start() override;
    void Update() override;

    // Writes the environment's program to the kept file, or removes the file when the
    // environment is empty. Called as the scene goes; only a keeper that has started (and so has
    // looked at the file) is asked.
    void Keep();

    // Where the last program is kept.
    static std::string LastProgramPath();
    // A game's engine keeps the last program; runs that must leave the player's folder as it was
    // (a saved program run headless, scripts on a fresh settings store, scene dumps) switch it off.
    static void SetKeeping(engine::Engine& engine, bool keep);
    static bool Keeping(engine::Engine& engine);

private:
    // A program is coming back: until all its inputs are restored, leaving keeps the file as it was.
    bool _restoring = false;
};

} // namespace avicle

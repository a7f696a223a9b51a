#pragma once

#include "platform/core/Component.h"

namespace engine {
class Button;
class Text;
} // namespace engine

namespace avicle {

// The menu's sign-in and scores buttons show where the player stands with the game services:
// "Sign in" until signed in, then "Signed in"; the scores button is greyed out until then, since
// the scores can only be shown to a signed-in player.
class SignInButtons : public engine::Component {
    ENGINE_COMPONENT(SignInButtons)
public:
    engine::Ref<engine::Text> signInCaption;
    engine::Ref<engine::Button> scoresButton;

    void reflect(engine::Reflector& r) override;
    void Start() override;
    void Update() override;

private:
    void show(bool signedIn);
    bool _shown = false;
};

} // namespace avicle

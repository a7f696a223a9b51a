/*
 * Keeps the caption and the scores button in step with GameServices::isInitialized(): Start paints
 * them unconditionally, then Update repaints on a change from the state that show recorded.
 */
#include "app/SignInButtons.h"

#include "platform/core/Reflection.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace avicle {

using namespace engine;

void SignInButtons::reflect(Reflector& r) {
    Component::reflect(r);
    r.ref("signInCaption", signInCaption);
    r.ref("scoresButton", scoresButton);
}

void SignInButtons::Start() {
    show(GameServices::isInitialized());
}

// Signing in finishes whenever the services answer, so the buttons look every frame.
void SignInButtons::Update() {
    // Since the two flags differ, !_shown is the services' present state, in either direction.
    if (GameServices::isInitialized() != _shown) show(!_shown);
}

void SignInButtons::show(bool signedIn) {
    _shown = signedIn;
    if (signInCaption) signInCaption->setText(signedIn ? "Signed in" : "Sign in");
    if (scoresButton) scoresButton->setInteractable(signedIn);
}

} // namespace avicle

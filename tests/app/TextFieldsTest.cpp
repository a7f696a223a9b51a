// The one-line text fields of every scene show what is typed into them.
#include "SceneFixture.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace avicle;

namespace {

class TextFields : public avicle::testing::SceneFixture {};

// A nickname like "<Ann>" or a name with "<b>" in it is text, not a tag: drawn as tags are, it
// would vanish and the caret would stand apart from the characters.
TEST_F(TextFields, EveryFieldShowsItsTextAsTyped) {
    int fields = 0;
    for (const SceneRegistry::Entry* scene : SceneRegistry::global().entries()) {
        SCOPED_TRACE(scene->name);
        open(scene->name, 1);
        for (InputField* field : h.engine().findObjectsOfType<InputField>(true)) {
            SCOPED_TRACE(field->node().name() + " under " +
                         (field->node().parent() ? field->node().parent()->name() : std::string()));
            const TextGraphic* text = field->textComponent.get();
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->parsesRichText());
            ++fields;
        }
    }
    // The save/load menu, the nickname, the lobby's two, the variables' two and the blocks' inputs.
    EXPECT_GT(fields, 20);
}

} // namespace

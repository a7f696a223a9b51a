/*
 * Checks which control layout ControllerModes shows for a stored or newly chosen mode. ModeScreen
 * builds the node tree and wires it to the component. The tests then run one frame, in which the
 * component reads the "controllerMode" setting, and compare the active nodes, the instruction
 * picture and the setting. Later switches call the mode methods directly and are checked without
 * another frame.
 */
#include "flight/ControllerModes.h"

#include "platform/testing/Harness.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace avicle;

namespace {

// The controller-mode screen with its four layouts, as a flight scene carries it.
struct ModeScreen {
    explicit ModeScreen(engine::testing::Harness& h) {
        Node& root = h.root("Controls");
        for (const char* name :
             {"left", "right", "left1", "right1", "leftBtns", "RightBtns", "leftBtns1", "RightBtns1"})
            root.addChild(name);
        Node& picture = root.addChild("Instruction");
        image = picture.addComponent<Image>();
        Node& screen = root.addChild("ModeScreen");
        screen.setActive(false); // created when the scene's first frame runs
        modes = screen.addComponent<ControllerModes>();
        modes->left = root.find("left");
        modes->right = root.find("right");
        modes->left1 = root.find("left1");
        modes->right1 = root.find("right1");
        modes->leftBtns = root.find("leftBtns");
        modes->RightBtns = root.find("RightBtns");
        modes->leftBtns1 = root.find("leftBtns1");
        modes->RightBtns1 = root.find("RightBtns1");
        modes->instructionImg = image;
        modes->mode1 = "mode1";
        modes->mode2 = "mode2";
        modes->mode3 = "mode3";
        modes->mode4 = "mode4";
        this->root = &root;
        // Activated last, once all node references and picture names are set, because the
        // component needs them as soon as it starts.
        screen.setActive(true);
    }
    // Lists the active layout nodes in child order with a space after each, so expected strings
    // end in a space too: mode 2 reads "left1 right1 ". The picture and the screen are skipped
    // because they belong to no layout.
    std::string visible() const {
        std::string s;
        for (const auto& c : root->children())
            if (c->name() != "Instruction" && c->name() != "ModeScreen" && c->activeSelf())
                s += c->name() + " ";
        return s;
    }
    Node* root;
    Image* image;
    ControllerModes* modes;
};

} // namespace

TEST(ControllerModes, FirstStartStoresModeOneAndShowsItsSticks) {
    engine::testing::Harness h;
    ModeScreen s(h);
    // The sticks start out opposite to mode 1, so the checks below fail unless the component
    // really switches both nodes.
    s.root->find("left")->setActive(false);
    s.root->find("left1")->setActive(true);
    h.frame();
    EXPECT_EQ(Settings::getInt("controllerMode"), 1);
    EXPECT_TRUE(s.root->find("left")->activeSelf());
    EXPECT_FALSE(s.root->find("left1")->activeSelf());
    EXPECT_TRUE(s.root->find("leftBtns")->activeSelf()); // the button sets are left as the scene has them
}

TEST(ControllerModes, StoredModeDecidesWhatIsShown) {
    struct Case {
        int stored;
        const char* visible;
        const char* picture;
    } cases[] = {
        {1, "left right ", "mode1"},
        {2, "left1 right1 ", "mode2"},
        {3, "leftBtns RightBtns ", "mode3"},
        {4, "leftBtns1 RightBtns1 ", "mode4"},
        {7, "left right left1 right1 leftBtns RightBtns leftBtns1 RightBtns1 ", "scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::testing::Harness h;
        // Stored before the frame below, since that is when the component reads it.
        Settings::setInt("controllerMode", c.stored);
        ModeScreen s(h);
        // No mode uses this picture name. With the stored 7 it must survive, as must all eight
        // active nodes, which shows that an unknown mode changes nothing on screen.
        s.image->sprite = "scene";
        h.frame();
        EXPECT_EQ(s.visible(), c.visible);
        EXPECT_EQ(s.image->sprite, c.picture);
        EXPECT_TRUE(h.logged("Controller Mode: " + std::to_string(c.stored)));
    }
}

TEST(ControllerModes, ModeThreeThenOneHidesTheButtonsButNotYetShowsTheSticks) {
    engine::testing::Harness h;
    Settings::setInt("controllerMode", 1);
    ModeScreen s(h);
    h.frame();
    s.modes->Mode3();
    EXPECT_EQ(s.visible(), "leftBtns RightBtns ");
    EXPECT_EQ(Settings::getInt("controllerMode"), 3);
    s.modes->Mode1();
    // Empty means that no layout node is active, while the setting and the picture have already
    // moved to mode 1.
    EXPECT_EQ(s.visible(), "");
    EXPECT_EQ(Settings::getInt("controllerMode"), 1);
    EXPECT_EQ(s.image->sprite, "mode1");
    s.modes->Mode4();
    EXPECT_EQ(s.visible(), "leftBtns1 RightBtns1 ");
}

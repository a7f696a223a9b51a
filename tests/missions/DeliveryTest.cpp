#include "flight/DroneCamera.h"
#include "flight/DroneMovement.h"
#include "flight/DronePropelers.h"
#include "missions/DeliveryDroneScript.h"
#include "missions/DeliveryManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/render/Animator.h"
#include "platform/services/GameServices.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace avicle;

namespace {

class Delivery : public ::testing::Test {
protected:
    void SetUp() override {
        registerAll();
        h.setFrameTime(0.02);
    }
    void load(std::uint64_t seed = 7) {
        h.engine().random().seed(seed);
        h.loadScene("Residential");
        h.frame();
        manager = h.engine().findObjectOfType<DeliveryManager>();
        drone = h.engine().findWithTag("Player");
    }
    bool offered() { return h.find("DeliveryCanvas/JobAlert")->activeSelf(); }
    // Seconds until the offer shows, in steps of a tenth; -1 when none within `limit`.
    double untilOffer(double limit) {
        for (double t = 0.0; t <= limit; t += 0.1) {
            if (offered()) return t;
            h.seconds(0.1);
        }
        return -1.0;
    }

    engine::testing::Harness h;
    DeliveryManager* manager = nullptr;
    Node* drone = nullptr;
};

// A wait is drawn from its range with the upper bound left out.
struct WaitCase {
    const char* name;
    double atLeast, below;
};

} // namespace

TEST_F(Delivery, OffersComeAfterWholeSecondWaitsOfTheirRanges) {
    double shortest = 1e9, longest = 0;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        load(seed);
        const double wait = untilOffer(21);
        ASSERT_GE(wait, 0.0) << seed;
        shortest = std::min(shortest, wait);
        longest = std::max(longest, wait);
        EXPECT_GE(wait, 5.0 - 0.05) << seed;
        EXPECT_LT(wait, 20.0 - 0.5) << seed; // 19 at most, never 20
    }
    EXPECT_LT(shortest, 8.0); // the range is used, not one value
    EXPECT_GT(longest, 15.0);
}

TEST_F(Delivery, RejectingDelaysTheNextOfferByFiftyToNinetyNineSeconds) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        load(seed);
        ASSERT_GE(untilOffer(21), 0.0);
        h.find("DeliveryCanvas/JobAlert/Reject")->getComponent<Button>()->press();
        EXPECT_FALSE(offered());
        const double wait = untilOffer(101);
        EXPECT_GE(wait, 50.0 - 0.15) << seed;
        EXPECT_LT(wait, 100.0 - 0.5) << seed;
    }
}

TEST_F(Delivery, GoingOfflineSuppressesOffersAndComingBackWaitsAgain) {
    load();
    manager->OnlineBtn();
    EXPECT_FALSE(manager->isOnline);
    EXPECT_FALSE(manager->onJob);
    auto* label = manager->onlineToggleText.get();
    EXPECT_EQ(label->text, "Offline");
    EXPECT_EQ(label->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(untilOffer(25), -1.0); // the running wait runs out and shows nothing
    manager->OnlineBtn();
    EXPECT_EQ(label->text, "Online");
    EXPECT_EQ(label->color, glm::vec4(0, 1, 0, 1));
    EXPECT_TRUE(manager->onJob);
    const double wait = untilOffer(21);
    EXPECT_GE(wait, 4.95);
}

// The online button's green and red words stand out from the button behind them, so that a
// child reads at a glance whether offers come (a contrast of at least 3 to 1).
TEST_F(Delivery, TheOnlineButtonsWordReadsOnItsButton) {
    load();
    auto luminance = [](glm::vec4 c) {
        auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * lin(c.x) + 0.7152f * lin(c.y) + 0.0722f * lin(c.z);
    };
    auto* back = manager->onlineToggle->getComponent<Image>();
    ASSERT_NE(back, nullptr);
    // What shows behind the word: the button over the sky, as see-through as it is.
    const glm::vec4 sky{0.55f, 0.75f, 0.95f, 1.0f};
    const glm::vec4 shown = glm::mix(sky, back->color, back->color.w);
    for (int i = 0; i < 2; ++i) {
        const glm::vec4 word = manager->onlineToggleText->color;
        SCOPED_TRACE(manager->onlineToggleText->text.get());
        const float a = luminance(word), b = luminance(shown);
        EXPECT_GE((std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f), 3.0f);
        manager->OnlineBtn();
    }
}

TEST_F(Delivery, OffAndOnAgainStartsASecondWaitAndTheFirstToEndShowsTheOffer) {
    load(3);
    h.seconds(2.0);
    manager->OnlineBtn();
    manager->OnlineBtn(); // a second wait runs beside the first
    const double first = untilOffer(25);
    ASSERT_GE(first, 0.0);
    EXPECT_LE(first, 19.0 - 2.0 + 0.1); // the earlier of the two, counted from now
    // The later wait ending changes nothing: the offer stays.
    h.seconds(20.0);
    EXPECT_TRUE(offered());
}

TEST_F(Delivery, EachPickUpSpotOffersItsOwnPackage) {
    for (std::uint64_t seed = 0; seed < 12; ++seed) {
        load(seed);
        manager->Accept();
        Node* pad = manager->pickUp;
        ASSERT_EQ(pad->childCount(), 3u);
        std::size_t spot = 0;
        while (spot < manager->PickUpLocationList.size() &&
               glm::distance(manager->PickUpLocationList[spot], pad->position()) > 1e-4f)
            ++spot;
        ASSERT_LT(spot, manager->PickUpLocationList.size());
        EXPECT_EQ(pad->child(2)->name(), manager->DeliveryObjList[spot]->name() + "(Clone)") << seed;
        EXPECT_NEAR(glm::distance(pad->child(2)->position(), pad->position()), 0.0f, 1e-4f);
    }
}

TEST_F(Delivery, ThreeDeliveriesShowAndReportThree) {
    load();
    GameServices::initialize();
    for (int i = 0; i < 3; ++i) {
        manager->Accept();
        const glm::vec3 pick = manager->pickUp->position();
        drone->setPosition(pick + glm::vec3(0, 1.2f, 0));
        h.frames(2);
        ASSERT_TRUE(manager->dropOff->activeSelf()) << i;
        h.seconds(1.1);
        EXPECT_FALSE(manager->pickUp->activeSelf());
        drone->setPosition(manager->dropOff->position() + glm::vec3(0, 1.2f, 0));
        h.frames(2);
        h.seconds(1.1);
        drone->setPosition({20, 3, -30});
        h.frames(2);
    }
    EXPECT_EQ(manager->delveriesDone, 3);
    EXPECT_TRUE(drone->find("Celebration")->getComponent<ParticleSystem>()->isPlaying());
    EXPECT_EQ(manager->DroneDeliveryScore->text, "3");
    EXPECT_EQ(manager->DroneDeliveryScore2->text, "Total Deliveries: 3");
    EXPECT_EQ(GameServices::scores("ResidentialDelivery"), std::vector<std::int64_t>{3});
    EXPECT_EQ(h.errorCount(), 0);
}

TEST_F(Delivery, ThreeHitsTurnTheIconsRedAndTheFourthWrecksTheDrone) {
    load();
    auto* health = drone->getComponent<DeliveryDroneScript>();
    const Image* icons[] = {health->img3, health->img2, health->img1};
    for (int hit = 0; hit < 3; ++hit) {
        health->OnCollisionEnter(Collision{});
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(icons[i]->color == glm::vec4(1, 0, 0, 1), i <= hit) << hit << " " << i;
        EXPECT_TRUE(icons[hit]->getComponent<Animator>()->isInState("DroneDeliveryHealthImg"));
        EXPECT_TRUE(manager->isAlive);
    }
    h.find("DeliveryCanvas/JobAlert")->setActive(true);
    health->OnCollisionEnter(Collision{});
    EXPECT_FALSE(manager->isAlive);
    EXPECT_FALSE(drone->getComponent<DroneMovement>()->enabled());
    EXPECT_FALSE(drone->getComponent<DronePropelers>()->enabled());
    EXPECT_FALSE(h.engine().findWithTag("MainCamera")->getComponent<DroneCamera>()->enabled());
    EXPECT_FALSE(h.find("Stik-Rig")->activeSelf());
    EXPECT_TRUE(h.find("DeliveryCanvas/RestartPanel")->activeSelf());
    EXPECT_FALSE(h.find("DeliveryCanvas/OnlineButton")->activeSelf()); // it would do nothing now
    EXPECT_FALSE(h.find("DeliveryCanvas/Minimap")->activeInHierarchy());
    // One way back to the menu, beside TRY AGAIN.
    int menus = 0;
    for (const Button* b : h.engine().findObjectsOfType<Button>())
        for (const Text* t : b->node().getComponentsInChildren<Text>())
            if (t->text == "MENU") ++menus;
    EXPECT_EQ(menus, 1);
    // The wreck's panel shows the packages delivered; the top bar says the total once.
    EXPECT_TRUE(manager->DroneDeliveryScore->node().activeInHierarchy());
    EXPECT_EQ(manager->DroneDeliveryScore->node().parent(), h.find("DeliveryCanvas/RestartPanel"));
    EXPECT_EQ(h.find("DeliveryCanvas/Score")->getComponentsInChildren<Text>().size(), 1u);
    EXPECT_FALSE(offered());
    // No more offers once wrecked; a fifth bump repeats the wreck harmlessly.
    manager->NewJobAlert();
    EXPECT_EQ(untilOffer(21), -1.0);
    EXPECT_EQ(h.errorCount(), 0); // the markers live on without their map
    health->OnCollisionEnter(Collision{});
    // Restart starts over.
    manager->Restart();
    h.frame();
    manager = h.engine().findObjectOfType<DeliveryManager>();
    EXPECT_TRUE(manager->isAlive);
    EXPECT_EQ(h.engine().findWithTag("Player")->getComponent<DeliveryDroneScript>()->health, 4);
}

// A drone wrecked while its package is being handed over: the delivery still counts, but the
// online button stays hidden and no offer follows.
TEST_F(Delivery, AWreckDuringTheHandOverKeepsTheOnlineButtonHidden) {
    load();
    manager->Accept();
    drone->setPosition(manager->pickUp->position() + glm::vec3(0, 1.2f, 0));
    h.frames(2);
    h.seconds(1.1);
    drone->setPosition(manager->dropOff->position() + glm::vec3(0, 1.2f, 0));
    h.frames(2);
    auto* health = drone->getComponent<DeliveryDroneScript>();
    for (int hit = 0; hit < 4; ++hit) health->OnCollisionEnter(Collision{});
    ASSERT_FALSE(manager->isAlive);
    h.seconds(1.1);
    EXPECT_EQ(manager->delveriesDone, 1);
    EXPECT_FALSE(h.find("DeliveryCanvas/OnlineButton")->activeSelf());
    EXPECT_EQ(untilOffer(21), -1.0);
}

TEST_F(Delivery, OnlyTheBodyTouchesThePads) {
    load();
    manager->Accept();
    Node& stranger = h.engine().createNode("Ball");
    stranger.addComponent<Rigidbody>()->useGravity = false;
    stranger.addComponent<BoxCollider>();
    stranger.setPosition(manager->pickUp->position() + glm::vec3(0, 1, 0));
    h.frames(3);
    EXPECT_FALSE(manager->dropOff->activeSelf());
    EXPECT_EQ(manager->pickUp->childCount(), 3u);
}

#include "scenes/DroneTemplate.h"

#include "app/VolumeControl.h"
#include "flight/DroneCollision.h"
#include "flight/DroneMovement.h"
#include "flight/DronePropelers.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/MeshBuilders.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace avicle {

using namespace engine;

namespace {

// The propellers' buzz: a low hum with a few harmonics and a slow flutter, one second long and a
// whole number of cycles of every part, so that it loops without a click.
std::shared_ptr<AudioClip> propellerHum() {
    const int rate = 22050;
    std::vector<float> samples(rate);
    for (int i = 0; i < rate; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float phase = glm::two_pi<float>() * t;
        const float flutter = 0.8f + 0.2f * std::sin(phase * 6.0f);
        samples[i] = 0.12f * flutter *
                     (std::sin(phase * 160.0f) + 0.5f * std::sin(phase * 320.0f) + 0.25f * std::sin(phase * 480.0f));
    }
    auto clip = std::make_shared<AudioClip>("droneHum", 1.0f, rate, 1);
    clip->setSamples(std::move(samples));
    return clip;
}

void buildSparks(Node& root) {
    // A burst of short-lived sparks. A contact scales the copy and each of its children to twice
    // the drone's scale, so the glowing specks sit one level further down: at a drone's usual
    // scale the flash is 16 cm across, not a ball of 4 m that hides the drone.
    auto spark = colourMaterial("Spark", {1.0f, 0.8f, 0.3f, 1.0f}, {1.0f, 0.6f, 0.1f, 1.0f});
    Node& flash = root.addChild("Flash");
    shape(flash, "Glow", PrimitiveMesh::Sphere, {0, 0, 0}, glm::vec3(0.04f), spark);
    Node& embers = root.addChild("Embers");
    embers.setLocalPosition({0, 0.04f, 0});
    shape(embers, "Glow", PrimitiveMesh::Sphere, {0, 0, 0}, glm::vec3(0.02f), spark);
}

struct Corner {
    const char* propeller;
    const char* arm;
    const char* motor;
    glm::vec3 at; // the motor's place on the frame
};

// Front is +z, right is +x; the spinner's list runs front left, front right, back right, back
// left, so neighbouring propellers turn opposite ways.
constexpr Corner kCorners[] = {
    {"PropellerFrontLeft", "ArmFrontLeft", "MotorFrontLeft", {-0.25f, 0.0f, 0.25f}},
    {"PropellerFrontRight", "ArmFrontRight", "MotorFrontRight", {0.25f, 0.0f, 0.25f}},
    {"PropellerBackRight", "ArmBackRight", "MotorBackRight", {0.25f, 0.0f, -0.25f}},
    {"PropellerBackLeft", "ArmBackLeft", "MotorBackLeft", {-0.25f, 0.0f, -0.25f}},
};

// The visible drone, all of it under the animated model so that it tilts as one: the coloured
// body, four arms out to the corners, a motor and a two-bladed propeller on each, and the
// navigation lights at the nose (red left, green right) that show which way it faces.
std::vector<Ref<Node>> buildModel(Node& animated) {
    const auto body = colourMaterial(kDroneBodyMaterial, kDroneBodyColour);
    const auto frame = colourMaterial("DroneFrame", {0.16f, 0.17f, 0.19f, 1.0f});
    const auto motor = colourMaterial("DroneMotor", {0.35f, 0.36f, 0.4f, 1.0f});
    const auto blade = colourMaterial("DronePropeller", {0.86f, 0.88f, 0.9f, 1.0f});
    const auto lens = colourMaterial("DroneLens", {0.05f, 0.06f, 0.08f, 1.0f});

    // The body comes first, so it is the model's first renderer.
    shape(animated, kDroneBodyNode, PrimitiveMesh::Box, {0, 0, 0}, {0.2f, 0.09f, 0.3f}, body);
    shape(animated, "Canopy", PrimitiveMesh::Sphere, {0, 0.045f, 0.02f}, {0.15f, 0.06f, 0.2f}, frame);
    shape(animated, "CameraLens", PrimitiveMesh::Sphere, {0, -0.01f, 0.15f}, glm::vec3(0.05f), lens);
    shape(animated, "LightLeft", PrimitiveMesh::Sphere, {-0.07f, 0.02f, 0.15f}, glm::vec3(0.03f),
          colourMaterial("NavLightRed", {1.0f, 0.1f, 0.1f, 1.0f}, {1.0f, 0.05f, 0.05f, 1.0f}));
    shape(animated, "LightRight", PrimitiveMesh::Sphere, {0.07f, 0.02f, 0.15f}, glm::vec3(0.03f),
          colourMaterial("NavLightGreen", {0.1f, 1.0f, 0.2f, 1.0f}, {0.05f, 1.0f, 0.1f, 1.0f}));

    std::vector<Ref<Node>> propellers;
    const float armLength = glm::length(glm::vec2(0.25f, 0.25f));
    for (const Corner& c : kCorners) {
        // An arm from the body's centre to the motor, turned to point at its corner.
        const float yaw = glm::degrees(std::atan2(c.at.x, c.at.z));
        shape(animated, c.arm, PrimitiveMesh::Box, c.at * 0.5f, {0.035f, 0.025f, armLength}, frame,
              {0, yaw, 0});
        shape(animated, c.motor, PrimitiveMesh::Cylinder, c.at + glm::vec3(0, 0.03f, 0),
              {0.06f, 0.025f, 0.06f}, motor);
        Node& propeller = animated.addChild(c.propeller);
        propeller.setLocalPosition(c.at + glm::vec3(0, 0.08f, 0));
        shape(propeller, "Blade", PrimitiveMesh::Box, {0, 0, 0}, {0.26f, 0.006f, 0.03f}, blade);
        shape(propeller, "Hub", PrimitiveMesh::Cylinder, {0, 0, 0}, {0.025f, 0.01f, 0.025f}, motor);
        propellers.emplace_back(&propeller);
    }
    return propellers;
}

// The flight model's forces are fixed (500 forward, 300 sideways, 450 climbing); the body's mass
// and drag set how they feel. Mass × drag sets the drag-limited speeds (about 500 / (m·drag)
// forward), which the blended speed caps then hold at 10 forward and about 5 sideways; a lighter
// drone climbs faster (450 against m × 9.81). See kDroneMass.
} // namespace

void buildDrone(Node& root) {
    root.setTag("Player");
    auto* rigidbody = root.addComponent<Rigidbody>();
    rigidbody->mass = kDroneMass;
    rigidbody->drag = kDroneDrag;
    rigidbody->angularDrag = 0.05f;

    Node& collider = root.addChild("Body");
    collider.addComponent<BoxCollider>()->setSize({0.6f, 0.15f, 0.6f});

    Node& model = root.addChild("Model");
    Node& animated = model.addChild("AnimatedModel");
    auto* animator = animated.addComponent<Animator>();
    animator->states = {"Hover"};
    const std::vector<Ref<Node>> propellers = buildModel(animated);
    // The propellers hum as long as the drone is out, at the drone volume of the settings.
    auto* hum = root.addChild("drone_sound").addComponent<AudioSource>();
    hum->clip = AudioClip::load("Audio/droneHum");
    hum->loop = true;
    auto* volume = root.addComponent<VolumeControl>();
    volume->DroneAudioSource = hum;

    auto* flight = root.addComponent<DroneMovement>();
    flight->droneObject = &model;
    flight->animatedModel = animator;
    flight->forward_button_texture = "TouchButton"; // the on-screen button sprite, over the forward pad
    auto* spinner = root.addComponent<DronePropelers>();
    spinner->elisa = propellers;
    auto* collision = root.addComponent<DroneCollision>();
    collision->sparks = Engine::current()->resources().loadTemplate("Effects/Sparks");
}

MeshRenderer* droneBodyRenderer(Node& drone) {
    Node* body = drone.find(std::string("Model/AnimatedModel/") + kDroneBodyNode);
    return body ? body->getComponent<MeshRenderer>() : nullptr;
}

void registerDroneTemplate() {
    ResourceRegistry::global().add<AudioClip>("Audio/droneHum", propellerHum);
    ResourceRegistry::global().addTemplate("Effects/Sparks", buildSparks);
    ResourceRegistry::global().addTemplate("Drones/Drone", buildDrone);
}

} // namespace avicle

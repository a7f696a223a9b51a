#pragma once

#include "EngineCore/BlockTypeEnum.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Node;
} // namespace engine

namespace avicle {

// The editor's settings: how its canvases are drawn (0 over the screen, 1 in front of a camera,
// 2 in the world) and the camera that sees them. It is also our block workbench: from a short
// description (a header markup, a type, a colour) it builds a new kind of block out of the
// widget templates below, and it can write the source of a new instruction class.
class ZR_Inspector : public engine::Component {
    ENGINE_COMPONENT(ZR_Inspector)
public:
    engine::Ref<engine::Camera> _camera;
    int _canvasRenderMode = 0;
    bool autoSetDragDropDetectionDistance = true;

    // Ready-made pieces of block UI the builder copies.
    engine::Ref<engine::Node> BlockTemplate, SimpleTemplate, TriggerTemplate, OperationTemplate;
    engine::Ref<engine::Node> SectionTemplate, HeaderTemplate, HeaderMiddleTemplate;
    engine::Ref<engine::Node> BodyEndTemplate, BodyMiddleTemplate, OuterAreaTemplate;
    engine::Ref<engine::Node> DropdownTemplate, InputFieldTemplate, LabelTextTemplate;

    // The new kind of block: one markup line per section header; one value per "$text" or
    // "$dropdown" token (a drop-down's value is its comma-separated options).
    std::string instructionName;
    BlockTypeEnum blockType = BlockTypeEnum::simple;
    glm::vec4 blockColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string blockHeaderMarkup;
    std::vector<std::string> inputValues;
    std::string newInstructionPath = "[dataPath]/Zorbel/Scripts/EngineCore/Instruction/BlockInstructions/Custom/";
    std::string newBlockPrefabPath = "Assets/Zorbel/Prefabs/Resources/Blocks/Custom/";

    static ZR_Inspector* Instance();
    // The scene's render mode and camera; an editor without an inspector draws over the screen.
    static int RenderModeOfScene();
    static engine::Camera* CameraOfScene();

    void reflect(engine::Reflector& r) override;
    void Awake() override;

    int CanvasRenderMode() const { return _canvasRenderMode; }
    // Applies the mode to every editor canvas with this camera at a plane distance of 10.
    void SetCanvasRenderMode(int mode);
    // The camera set in the scene, else the main camera (looked up once and kept).
    engine::Camera* Camera();

    // Builds the described block in the scene's programming environment and returns its node.
    engine::Node* BuildAndInstantiateBlock(const std::string& name);
    // The instruction class of that name among the registered components, or none.
    static const engine::ComponentRegistry::Entry* TryGetType(const std::string& typeName);
    void TryAddInstructionToBlock(const std::string& className, engine::Node* block);
    // Writes the source of "ZR_Cst_" + name from the template, never over an existing file;
    // returns the class name.
    std::string CreateInstructionScript(const std::string& name);
    // One frame later the block becomes a picture in the palette's last panel.
    void AddBlockToSelectionMenu(engine::Node* block);

    // A markup line cut into labels and tokens: a token runs from a '$' to the next space, '$'
    // or the end of the line.
    static std::vector<std::string> CutMarkupLine(const std::string& line);
    // Every start index of value in text, matches not overlapping.
    static std::vector<int> AllIndexesOf(const std::string& text, const std::string& value);

private:
    static engine::Ref<ZR_Inspector> _instance;
    engine::Routine AddToMenuNextFrame(engine::Ref<engine::Node> block);
};

} // namespace avicle

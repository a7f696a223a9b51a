/*
 * Makes the block engine's classes known to the component registry and offers the names of its
 * instruction classes as text. The two functions keep separate lists of the same 40 instruction
 * and operation classes, in the same order: one as template arguments, which the compiler checks,
 * and one as strings, which it does not. Neither list is built from the other, so a new
 * instruction needs its include, an add call and a string. Registration changes the shared global
 * registry, while the name list is read-only to callers.
 */
#include "EngineCore/BlockComponents.h"

#include "EngineCore/Instruction/BlockInstructions/Custom/ZR_Cst_LookAtAndMove.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_AddVariable.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_BreakLoop.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_ChangeColor.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_If.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_IfElse.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_MoveBackward.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_MoveDown.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_MoveForward.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_MoveUp.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_PlaySound.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_Repeat.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_RepeatForever.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_RepeatUntil.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_Return.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_RotateAxis.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_SetVariable.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_SlideForward.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_SpacecraftShoot.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_TranslateToPosition.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_TurnDirection.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_Wait.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_WhenJoystickKeyPressed.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_WhenKeyPressed.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_WhenPlayClicked.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_And.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_BiggerThan.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Equal.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_JoystickKeyPressed.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_KeyPressed.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Multiply.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Nand.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Nor.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Not.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Or.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Random.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Sum.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Variable.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Xnor.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Xor.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_VirtualJoystick.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_VirtualJoystickButton.h"
#include "EngineCore/ZR_AudioManager.h"
#include "EngineCore/ZR_Block.h"
#include "EngineCore/ZR_BlockSection.h"
#include "EngineCore/ZR_BlockSectionBody.h"
#include "EngineCore/ZR_BlockSectionHeader.h"
#include "EngineCore/ZR_BlockSectionHeader_Dropdown.h"
#include "EngineCore/ZR_BlockSectionHeader_InputField.h"
#include "EngineCore/ZR_BlockSectionHeader_Label.h"
#include "EngineCore/ZR_BlockSectionHeader_Operation.h"
#include "EngineCore/ZR_BlockSectionHeader_VariableLabel.h"
#include "EngineCore/ZR_BlockVerticalLayout.h"
#include "EngineCore/ZR_BlocksStack.h"
#include "EngineCore/ZR_DropdownDynamicResize.h"
#include "EngineCore/ZR_ExecutionManager.h"
#include "EngineCore/ZR_GhostBlock.h"
#include "EngineCore/ZR_InputFieldDynamicResize.h"
#include "EngineCore/ZR_InstructionBase.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "EngineCore/ZR_ProgrammingEnv.h"
#include "EngineCore/ZR_TargetObject.h"
#include "EngineCore/ZR_TargetObjectSpacecraft3D.h"
#include "EngineCore/ZR_VariablesManager.h"
#include "platform/core/ComponentRegistry.h"

namespace avicle {

// Registers 64 classes in three runs: 22 parts of the block engine, then the 40 classes that
// instructionClassNames also lists, then the two virtual joystick classes. Each class is passed as
// a template argument, so an include above must declare it; a misspelt or removed class stops the
// build here.
void registerBlockComponents() {
    // Bound as a reference so that the adds reach the shared registry; with plain auto they would
    // go to a local copy, or not compile if the registry cannot be copied.
    auto& r = engine::ComponentRegistry::global();
    r.add<ZR_MainEventsManager>();
    r.add<ZR_AudioManager>();
    r.add<ZR_Block>();
    r.add<ZR_GhostBlock>();
    r.add<ZR_BlockVerticalLayout>();
    r.add<ZR_BlockSection>();
    r.add<ZR_BlockSectionHeader>();
    r.add<ZR_BlockSectionBody>();
    r.add<ZR_BlockSectionHeader_Label>();
    r.add<ZR_BlockSectionHeader_VariableLabel>();
    r.add<ZR_BlockSectionHeader_InputField>();
    r.add<ZR_BlockSectionHeader_Dropdown>();
    r.add<ZR_BlockSectionHeader_Operation>();
    r.add<ZR_InputFieldDynamicResize>();
    r.add<ZR_DropdownDynamicResize>();
    r.add<ZR_ExecutionManager>();
    r.add<ZR_BlocksStack>();
    // The base class of the instructions is a registered component in its own right, but
    // instructionClassNames leaves it out, as it does the other classes above this point.
    r.add<ZR_InstructionBase>();
    r.add<ZR_VariablesManager>();
    r.add<ZR_ProgrammingEnv>();
    r.add<ZR_TargetObject>();
    r.add<ZR_TargetObjectSpacecraft3D>();
    // From here to ZR_Op_Xor the order matches the strings in instructionClassNames one for one,
    // which makes a gap easy to spot. A class added only here is registered but missing from the
    // names; one added only there is offered by name without being registered by this function.
    r.add<ZR_Cst_LookAtAndMove>();
    r.add<ZR_Ins_AddVariable>();
    r.add<ZR_Ins_BreakLoop>();
    r.add<ZR_Ins_ChangeColor>();
    r.add<ZR_Ins_If>();
    r.add<ZR_Ins_IfElse>();
    r.add<ZR_Ins_MoveBackward>();
    r.add<ZR_Ins_MoveDown>();
    r.add<ZR_Ins_MoveForward>();
    r.add<ZR_Ins_MoveUp>();
    r.add<ZR_Ins_PlaySound>();
    r.add<ZR_Ins_Repeat>();
    r.add<ZR_Ins_RepeatForever>();
    r.add<ZR_Ins_RepeatUntil>();
    r.add<ZR_Ins_Return>();
    r.add<ZR_Ins_RotateAxis>();
    r.add<ZR_Ins_SetVariable>();
    r.add<ZR_Ins_SlideForward>();
    r.add<ZR_Ins_SpacecraftShoot>();
    r.add<ZR_Ins_TranslateToPosition>();
    r.add<ZR_Ins_TurnDirection>();
    r.add<ZR_Ins_Wait>();
    r.add<ZR_Ins_WhenJoystickKeyPressed>();
    r.add<ZR_Ins_WhenKeyPressed>();
    r.add<ZR_Ins_WhenPlayClicked>();
    r.add<ZR_Op_And>();
    r.add<ZR_Op_BiggerThan>();
    r.add<ZR_Op_Equal>();
    r.add<ZR_Op_JoystickKeyPressed>();
    r.add<ZR_Op_KeyPressed>();
    r.add<ZR_Op_Multiply>();
    r.add<ZR_Op_Nand>();
    r.add<ZR_Op_Nor>();
    r.add<ZR_Op_Not>();
    r.add<ZR_Op_Or>();
    r.add<ZR_Op_Random>();
    r.add<ZR_Op_Sum>();
    r.add<ZR_Op_Variable>();
    r.add<ZR_Op_Xnor>();
    r.add<ZR_Op_Xor>();
    // These two are components only: their headers sit beside those of the instructions, but their
    // names are not in instructionClassNames.
    r.add<ZR_VirtualJoystick>();
    r.add<ZR_VirtualJoystickButton>();
}

// Returns the same vector on each call by const reference, so nothing is copied and the reference
// stays valid until static objects are destroyed at program exit. The result does not depend on
// registerBlockComponents having run.
const std::vector<std::string>& instructionClassNames() {
    // Built on the first call and then kept; C++ runs the initialisation of a local static once
    // even if several threads arrive together. Nothing ties the strings to the types, so each must
    // spell its class name exactly, and a misspelt one would still compile.
    static const std::vector<std::string> names = {
        "ZR_Cst_LookAtAndMove",
        "ZR_Ins_AddVariable",
        "ZR_Ins_BreakLoop",
        "ZR_Ins_ChangeColor",
        "ZR_Ins_If",
        "ZR_Ins_IfElse",
        "ZR_Ins_MoveBackward",
        "ZR_Ins_MoveDown",
        "ZR_Ins_MoveForward",
        "ZR_Ins_MoveUp",
        "ZR_Ins_PlaySound",
        "ZR_Ins_Repeat",
        "ZR_Ins_RepeatForever",
        "ZR_Ins_RepeatUntil",
        "ZR_Ins_Return",
        "ZR_Ins_RotateAxis",
        "ZR_Ins_SetVariable",
        "ZR_Ins_SlideForward",
        "ZR_Ins_SpacecraftShoot",
        "ZR_Ins_TranslateToPosition",
        "ZR_Ins_TurnDirection",
        "ZR_Ins_Wait",
        "ZR_Ins_WhenJoystickKeyPressed",
        "ZR_Ins_WhenKeyPressed",
        "ZR_Ins_WhenPlayClicked",
        "ZR_Op_And",
        "ZR_Op_BiggerThan",
        "ZR_Op_Equal",
        "ZR_Op_JoystickKeyPressed",
        "ZR_Op_KeyPressed",
        "ZR_Op_Multiply",
        "ZR_Op_Nand",
        "ZR_Op_Nor",
        "ZR_Op_Not",
        "ZR_Op_Or",
        "ZR_Op_Random",
        "ZR_Op_Sum",
        "ZR_Op_Variable",
        "ZR_Op_Xnor",
        "ZR_Op_Xor",
    };
    return names;
}

} // namespace avicle

/*
 * Shows a Dear ImGui overlay in the game window: a tree of the live nodes with the selected one's
 * editable values, and a scene chooser while the active scene has no roots. The caller passes
 * events to handle, which feeds ImGui and returns whether the event was taken, and calls draw to
 * build and render the overlay for the frame. Both test the same open_ and choosing conditions, so
 * ImGui gets events only while it is being drawn. A click in tree sets selected_, details shows
 * that node, and ImGuiReflector turns each reflected component field into a widget.
 */
#include "platform/window/Inspector.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <glm/gtc/quaternion.hpp>
#include <imgui.h>
#include <imgui_stdlib.h>
#include <string>

namespace engine {

namespace {

// Draws every reflected field as an editable widget; edits land in the field at once.
class ImGuiReflector final : public Reflector {
public:
    ImGuiReflector() { wantsEnumValues = true; }
    void visitBool(std::string_view name, bool& v) override { ImGui::Checkbox(label(name), &v); }
    void visitInt(std::string_view name, std::int64_t& v) override {
        ImGui::InputScalar(label(name), ImGuiDataType_S64, &v);
    }
    // Only the enum's own values are offered, by name.
    void visitEnum(std::string_view name, std::int64_t& v, const EnumValues& values) override {
        // A value that has no name among the enum's own is shown as its number and stays as it is
        // until another is picked.
        const std::string shown = enumText(values, v);
        if (!ImGui::BeginCombo(label(name), shown.c_str())) return;
        for (const EnumValue& e : values.values) {
            const std::string item(e.name);
            if (ImGui::Selectable(item.c_str(), e.value == v)) v = e.value;
        }
        ImGui::EndCombo();
    }
    void visitFloat(std::string_view name, double& v) override {
        ImGui::DragScalar(label(name), ImGuiDataType_Double, &v, 0.01f);
    }
    void visitText(std::string_view name, std::string& v) override { ImGui::InputText(label(name), &v); }
    void visitVector(std::string_view name, float* c, int count) override {
        ImGui::DragScalarN(label(name), ImGuiDataType_Float, c, count, 0.01f);
    }
    void visitQuat(std::string_view name, glm::quat& q) override {
        // Euler angles are only a view for editing. The quaternion is written back just when a
        // drag changes them, since converting there and back every frame could alter an untouched
        // rotation.
        glm::vec3 euler = glm::degrees(glm::eulerAngles(q));
        if (ImGui::DragFloat3(label(name), &euler.x, 0.5f)) q = glm::quat(glm::radians(euler));
    }
    void visitRef(std::string_view name, RefBase& ref, const RefType&) override {
        // References are shown by their target's name and can't be edited.
        const Object* target = ref.object();
        ImGui::LabelText(label(name), "%s", target ? target->name().c_str() : "(none)");
    }
    void visitList(std::string_view name, ListAccess& list) override {
        // The label serves as the id and the size only as text, so a list that grows or shrinks
        // stays unfolded.
        if (!ImGui::TreeNode(label(name), "%s [%zu]", std::string(name).c_str(), list.size())) return;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Elements may share a name or have none; the index keeps their widget ids apart.
            ImGui::PushID(static_cast<int>(i));
            list.element(*this, i);
            ImGui::PopID();
        }
        ImGui::TreePop();
    }
    void visitStruct(std::string_view name, StructAccess& s) override {
        if (!ImGui::TreeNode(label(name))) return;
        s.fields(*this);
        ImGui::TreePop();
    }

private:
    static std::string enumText(const EnumValues& values, std::int64_t v) {
        const std::string_view name = values.nameOf(v);
        return name.empty() ? std::to_string(v) : std::string(name);
    }
    // The pointer lasts only until the next call, since the buffer is shared and nested fields
    // overwrite it. Each visit therefore hands it to ImGui at once and doesn't keep it. An empty
    // name would give the widget no id of its own; in "##item" the text after ## is hidden but
    // still counts towards the id.
    const char* label(std::string_view name) {
        label_.assign(name);
        if (label_.empty()) label_ = "##item";
        return label_.c_str();
    }
    std::string label_;
};

} // namespace

Inspector::Inspector(Window& window, Engine& engine) : window_(window), engine_(engine) {
    IMGUI_CHECKVERSION();
    // The context has to exist before GetIO and both backends use it.
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Keeps ImGui from saving window positions to an ini file.
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_.sdl(), window_.glContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

Inspector::~Inspector() {
    // The backends shut down in reverse order, while the context and the window's GL context still
    // exist.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool Inspector::handle(const SDL_Event& e) {
    // Checked first, so F1 opens a closed inspector as well. Repeats don't toggle, or holding the
    // key would make it flicker.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
        open_ = !open_;
        return true;
    }
    const bool choosing = !choices_.empty() && engine_.activeScene().roots().empty();
    if (!open_ && !choosing) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    // ImGui works these flags out in NewFrame, so they describe the last drawn frame. Event kinds
    // outside the two groups below, such as touches and gamepads, go on to the game even while the
    // panel is open.
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL ||
                       e.type == SDL_MOUSEMOTION;
    const bool keys = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
    return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

void Inspector::draw() {
    const bool choosing = !choices_.empty() && engine_.activeScene().roots().empty();
    // Returns before NewFrame; past this point both ways out call Render to finish the frame.
    if (!open_ && !choosing) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (choosing) chooser();
    if (!open_) {
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        return;
    }
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 560), ImGuiCond_FirstUseEver);
    // The window's close button clears open_ through the pointer, just as F1 does.
    if (ImGui::Begin("Inspector (F1)", &open_)) {
        ImGui::Text("%s  frame %lld", engine_.activeSceneName().c_str(),
                    static_cast<long long>(engine_.time().frameCount));
        if (ImGui::BeginChild("tree", ImVec2(0, 220), true)) {
            for (const auto& root : engine_.activeScene().roots())
                if (!root->isDestroyed()) tree(*root);
            for (const auto& root : engine_.keptScene().roots())
                if (!root->isDestroyed()) tree(*root);
        }
        ImGui::EndChild();
        // Read after the tree is drawn, so a node clicked in this frame shows its details at once.
        if (Node* n = selected_.get()) details(*n);
    }
    // ImGui wants End and EndChild even when Begin or BeginChild returned false, unlike TreePop
    // and EndCombo, which belong only to an open item.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Inspector::chooser() {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    // The pivot of (0.5, 0.5) puts the window's middle, not its corner, at the centre of the
    // display; the height of 0 below fits it to its buttons.
    ImGui::SetNextWindowPos(ImVec2(size.x * 0.5f, size.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(320, 0), ImGuiCond_Always);
    ImGui::Begin("Avicle Drone Academy", nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize);
    ImGui::TextUnformatted("Choose a scene");
    ImGui::Separator();
    for (const std::string& name : choices_)
        if (ImGui::Button(name.c_str(), ImVec2(-1, 0))) engine_.loadScene(name);
    ImGui::End();
}

void Inspector::tree(Node& node) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (node.childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &node) flags |= ImGuiTreeNodeFlags_Selected;
    if (!node.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1.0f));
    // The node's address is the id, so siblings with equal names fold separately.
    const bool open = ImGui::TreeNodeEx(static_cast<void*>(&node), flags, "%s", node.name().c_str());
    if (!node.activeInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow only folds or unfolds; a click elsewhere on the row selects.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = Ref<Node>(&node);
    // A folded node pushed nothing, so it must not reach TreePop. Leaves count as open and do
    // reach it.
    if (!open) return;
    for (const auto& child : node.children())
        if (!child->isDestroyed()) tree(*child);
    ImGui::TreePop();
}

void Inspector::details(Node& node) {
    // Each value is edited in a copy and goes through its setter only when the widget reports a
    // change.
    bool active = node.activeSelf();
    if (ImGui::Checkbox("active", &active)) node.setActive(active);
    ImGui::SameLine();
    ImGui::Text("%s  tag %s", node.name().c_str(), node.tag().c_str());
    glm::vec3 p = node.localPosition();
    if (ImGui::DragFloat3("localPosition", &p.x, 0.05f)) node.setLocalPosition(p);
    glm::vec3 e = node.localEulerAngles();
    if (ImGui::DragFloat3("localEulerAngles", &e.x, 0.5f)) node.setLocalEulerAngles(e);
    glm::vec3 s = node.localScale();
    if (ImGui::DragFloat3("localScale", &s.x, 0.01f)) node.setLocalScale(s);
    ImGuiReflector reflector;
    for (Component* c : node.getComponents<Component>()) {
        // Every component repeats the "enabled" checkbox, and two may share a class name; the
        // address keeps their ids apart.
        ImGui::PushID(c);
        if (ImGui::CollapsingHeader(std::string(c->className()).c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            // Set before reflect, because one reflector serves all the node's components in turn.
            reflector.self = c;
            bool enabled = c->enabled();
            if (ImGui::Checkbox("enabled", &enabled)) c->setEnabled(enabled);
            c->reflect(reflector);
        }
        ImGui::PopID();
    }
}

} // namespace engine

#pragma once

#include "platform/window/CanvasDrawList.h"
#include "platform/window/GlProgram.h"
#include "platform/window/GlyphAtlas.h"
#include "platform/window/SpriteStore.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class Engine;
class MotionSmoothing;
class Node;
class SceneIndex;

// Draws an engine's scene with OpenGL 3.3: for every camera (lowest depth first) its view of
// the meshes, lines and particles, then the canvases it shows; screen overlays last.
class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current OpenGL 3.3 context. False with `error` when the shaders do not build.
    bool init(std::string& error);
    // One picture of `engine` into `viewport` (x, y, width, height from the bottom left) of
    // the current framebuffer, `framebuffer` pixels big; the engine's screen is the viewport.
    void render(Engine& engine, const glm::ivec4& viewport, const glm::ivec2& framebuffer);

    // Figures of the last picture.
    struct Stats {
        int meshes = 0;
        int canvasQuads = 0;
        int drawCalls = 0;
    };
    const Stats& stats() const { return stats_; }

    // --- 2-D drawing, in a canvas's space (used by the canvas pass) --------------------------
    struct Vertex2D {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
        float order = 0.0f; // the quad's place among those drawn in order
    };
    // `opaque`: every pixel of it comes out fully opaque (colour and picture), so it hides
    // whatever lies under it. `plain`: it shows its colour alone (the picture under its corners
    // is one white, or one colour already in `color`).
    void quad(const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& uvs, const glm::vec4& color,
              GLuint texture, bool opaque = false, bool plain = false);
    void solidQuad(const std::array<glm::vec3, 4>& corners, const glm::vec4& color);
    GlyphAtlas& atlas() { return *atlas_; }
    SpriteStore& sprites() { return *sprites_; }
    // Scissor rectangle in pixels (x, y, width, height from the bottom left); a negative width
    // switches it off.
    void setScissor(const glm::ivec4& rect);
    void flush2D();

private:
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    static bool showsAnything(const SceneIndex& index, const std::vector<Canvas*>& canvases, const Camera& camera);
    void drawMeshes(const SceneIndex& index, const Camera& camera, const glm::mat4& viewProj);
    void drawLinesAndParticles(const SceneIndex& index, const Camera& camera, const glm::mat4& viewProj);
    // `inOrder`: a screen overlay, whose quads are kept and drawn at the end (drawInOrder).
    void drawCanvas(Canvas& canvas, const glm::mat4& viewProj, bool depthTest, bool inOrder = false);
    void drawInOrder();
    void begin2D(const glm::mat4& viewProj, bool depthTest);
    void applyScissor(const glm::ivec4& rect);
    // Writes the batch's vertices and `indices` into the 2-D buffers.
    void uploadQuads(const std::vector<std::uint32_t>& indices);
    const MeshBuffers& meshBuffers(int primitive);

    GlProgram meshProgram_, uiProgram_, solidProgram_;
    std::array<MeshBuffers, 8> meshes_{};
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    std::size_t uiCapacity_ = 0, indexCapacity_ = 0;
    glm::mat4 viewProj2D_{1.0f};
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unique_ptr<SpriteStore> sprites_;
    std::vector<Vertex2D> vertices_; // four corners a quad
    std::vector<std::uint32_t> indices_;
    GLuint batchTexture_ = 0;
    glm::ivec4 scissor_{0, 0, -1, -1};
    glm::ivec2 origin_{0}, pixels_{0};
    Stats stats_;
    // The quads to draw in order as they were sent: four vertices each from `first` in
    // vertices_.
    struct Kept {
        std::uint32_t first;
        glm::ivec4 scissor;
        GLuint texture;
        bool opaque, plain;
    };
    bool ordering_ = false;
    std::vector<Kept> kept_;
    MotionSmoothing* smoothing_ = nullptr;
    // Each drawn canvas's flattened tree, as of the scene index's version.
    std::uint64_t sceneVersion_ = 0;
    std::unordered_map<const Canvas*, CanvasDrawList> canvasLists_;
};

} // namespace engine

/*
 * Draws the scene with OpenGL: for each camera the lit meshes, then lines and particles, then the
 * canvases tied to it, and last the overlay canvases over the whole picture. Flat shapes go
 * through quad(), which has two modes. Normally quads gather in vertices_ and flush2D() draws them
 * as one batch when the texture or scissor changes; while ordering_ is set they are kept with
 * their own scissor and texture until drawInOrder() sorts them into passes. Both modes share the
 * vertex, index and scissor state, and both rely on begin2D() having set the matrix and blending.
 * Meshes and ordered quads use separate slices of the depth range, so render() and drawInOrder()
 * must keep the two ranges in step.
 */
#include "platform/window/GlRenderer.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/window/MotionSmoothing.h"
#include "platform/window/SceneIndex.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// Lit per vertex: the shapes are flat-coloured primitives, and a software renderer draws
// millions of fragments a frame, so each fragment only takes its colour.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec4 uPointPosition[8];
uniform vec3 uPointColor[8];
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPosition[i].xyz - world.xyz;
        float d = length(toLight);
        float fall = clamp(1.0 - d / max(uPointPosition[i].w, 0.001), 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, toLight / max(d, 0.0001)), 0.0) * fall * fall;
    }
    vColor = vec4(uColor.rgb * light + uEmission, uColor.a);
    gl_Position = uViewProj * world;
}
)";

// Also linked with kUiVertex as the plain quad shader, so the vColor input has to match the output
// of both vertex shaders in name and type.
const char* kMeshFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// In order, the depth of a quad comes from its place alone, whatever its position in space. With
// uCount 3 the places 0, 1 and 2 give 0.5, 0 and -0.5 after the division by w, so a later quad is
// nearer. The +1 terms keep the values strictly inside -1 to 1, where nothing is clipped.
// Multiplying by w cancels the perspective division, so the depth is constant across the quad.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aOrder;
uniform mat4 uViewProj;
uniform int uInOrder;
uniform float uCount;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
    // Drawn in order: the quad's place in it (aOrder of uCount) is its depth, the first farthest.
    if (uInOrder != 0) gl_Position.z = (1.0 - 2.0 * (aOrder + 1.0) / (uCount + 1.0)) * gl_Position.w;
}
)";

// The vertex colour multiplies the texture, so one shader tints glyphs, pictures and the ribbon
// quads alike.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Quads of one colour: most of the screen's area (panels, blocks, buttons), shaded without
// reading the atlas, as the meshes are.
const char* const kPlainFragment = kMeshFragment;

// Depth is always cleared with the stencil beside it: a software renderer clears a packed
// depth-and-stencil buffer in one sweep, but keeps the stencil bits pixel by pixel when asked to
// clear the depth alone.
constexpr GLbitfield kClearDepth = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
constexpr GLbitfield kClearAll = GL_COLOR_BUFFER_BIT | kClearDepth;

// Quads drawn in order take the nearest sixteenth of the depth range, the meshes the rest: the
// quads lie over the scene without a depth clear between them.
constexpr double kOrderedDepth = 1.0 / 16.0;
// Depths of quads drawn in order lie apart by at least 16 steps of a 24-bit depth buffer.
constexpr std::size_t kMaxOrderedQuads = std::size_t(1) << 16;

bool sees(const Camera& camera, const Node& node) {
    // The clamp keeps the shift within 32 bits: layer 5 tests mask bit 32, while layer 40 is
    // treated as layer 31.
    const int layer = std::clamp(node.layer(), 0, 31);
    return (camera.cullingMask & (1 << layer)) != 0;
}

// The canvases drawn as pictures of their own: roots, and nested ones with their own order.
std::vector<Canvas*> drawnCanvases(const SceneIndex& index) {
    std::vector<Canvas*> out;
    for (Canvas* c : index.canvases())
        if (c->isActiveAndEnabled() && (c->isRootCanvas() || c->overrideSorting)) out.push_back(c);
    // Stable, so canvases with equal sorting order keep the order the index lists them in and do
    // not swap from frame to frame.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->drawingSortingOrder() < b->drawingSortingOrder(); });
    return out;
}

} // namespace

// These are GL calls, so the context the objects were made in must still be current. Primitives
// that were never drawn have zero names and are passed over.
GlRenderer::~GlRenderer() {
    for (MeshBuffers& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
    if (uiVao_) glDeleteVertexArrays(1, &uiVao_);
    if (uiVbo_) glDeleteBuffers(1, &uiVbo_);
    if (uiIbo_) glDeleteBuffers(1, &uiIbo_);
}

// Needs a current GL context and has to succeed before render(). The programs are built first, so
// a shader error returns before any buffer or the atlas exists.
bool GlRenderer::init(std::string& error) {
    if (!meshProgram_.build(kMeshVertex, kMeshFragment, error)) return false;
    if (!uiProgram_.build(kUiVertex, kUiFragment, error)) return false;
    if (!solidProgram_.build(kUiVertex, kPlainFragment, error)) return false;
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    // The vertex array records the index buffer binding and, for each attribute, the vertex buffer
    // bound at that moment. uploadQuads() later gives the same buffers new storage, so this layout
    // stays valid and is set up just once. The attribute numbers match the locations in kUiVertex.
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, order)));
    glBindVertexArray(0);
    atlas_ = std::make_unique<GlyphAtlas>(Font::standard());
    sprites_ = std::make_unique<SpriteStore>();
    return true;
}

// Builds the GL buffers of a primitive the first time it is drawn; a non-zero vao marks it as
// done. The number indexes meshes_ unchecked, so it must be within range. Leaves no vertex array
// bound after building, and the caller binds the one returned.
const GlRenderer::MeshBuffers& GlRenderer::meshBuffers(int primitive) {
    MeshBuffers& m = meshes_[static_cast<std::size_t>(primitive)];
    if (m.vao) return m;
    const Mesh& mesh = primitiveMesh(static_cast<PrimitiveMesh>(primitive));
    std::vector<float> interleaved;
    interleaved.reserve(mesh.positions.size() * 6);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        // Positions without a normal get one pointing up, so the interleaved layout keeps six
        // floats per vertex.
        const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        interleaved.insert(interleaved.end(),
                           {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z, n.x, n.y, n.z});
    }
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    // Bound while m.vao is, so the vertex array remembers it and drawing needs no separate index
    // buffer binding.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(mesh.indices.size());
    return m;
}

void GlRenderer::render(Engine& engine, const glm::ivec4& viewport, const glm::ivec2& framebuffer) {
    stats_ = {};
    // Camera rectangles and canvas scissors are relative to the game's picture; origin_ moves them
    // to window pixels. A viewport of (600, 0, 600, 1080) in an 1800 x 1080 framebuffer leaves a
    // bar 600 pixels wide on each side.
    origin_ = {viewport.x, viewport.y};
    pixels_ = {viewport.z, viewport.w};
    const bool wholeWindow = viewport == glm::ivec4(0, 0, framebuffer.x, framebuffer.y);
    engine.makeCurrent();
    // glClear obeys the depth mask, the stencil mask and the scissor test, so all three are reset
    // before the first clear.
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glDepthRange(kOrderedDepth, 1.0);
    glDisable(GL_SCISSOR_TEST);
    // Bars around a game narrower or wider than the window.
    if (!wholeWindow) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(kClearAll);
    }
    SceneIndex& index = engine.module<SceneIndex>();
    index.refresh();
    // canvasLists_ is keyed by canvas pointer. Without this pruning a new canvas at a reused
    // address could find the list of the one that is gone. The old pointers are compared, not
    // followed, and the search runs only when the index reports a new version.
    if (sceneVersion_ != index.version()) {
        sceneVersion_ = index.version();
        // Lists of canvases that are gone go with them.
        std::erase_if(canvasLists_, [&](const auto& entry) {
            return std::find(index.canvases().begin(), index.canvases().end(), entry.first) == index.canvases().end();
        });
    }
    const std::vector<Camera*> cameras = index.drawingCameras();
    // The first camera's background fills the whole picture; later cameras clear depth but not
    // colour, so they draw over what is there. Without a camera a dark grey stands in.
    const glm::vec4 clear = cameras.empty() ? glm::vec4(0.1f, 0.1f, 0.12f, 1.0f) : cameras.front()->backgroundColor;
    if (!wholeWindow) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(origin_.x, origin_.y, pixels_.x, pixels_.y);
    }
    glClearColor(clear.x, clear.y, clear.z, 1.0f);
    glClear(kClearAll);
    glDisable(GL_SCISSOR_TEST);

    // Gathered once and shared by all cameras and the overlay pass, so the sorting order is the
    // same in each.
    const std::vector<Canvas*> canvases = drawnCanvases(index);
    smoothing_ = engine.findModule<MotionSmoothing>();
    if (smoothing_) smoothing_->prepare();
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        Camera& camera = *cameras[i];
        const glm::vec4 r = camera.pixelRect();
        const glm::ivec4 area(origin_.x + static_cast<int>(r.x), origin_.y + static_cast<int>(r.y), static_cast<int>(r.z),
                              static_cast<int>(r.w));
        // A camera that shows nothing (the editor's, when its canvas is an overlay) does not
        // even clear its depth.
        if (i > 0 && !showsAnything(index, canvases, camera)) continue;
        glViewport(area.x, area.y, area.z, area.w);
        // The first camera uses the depth cleared above. A later one clears its own area so that
        // it lies over the earlier pictures, and the scissor is needed because glClear ignores the
        // viewport.
        if (i > 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(area.x, area.y, area.z, area.w);
            glClear(kClearDepth);
            glDisable(GL_SCISSOR_TEST);
        }
        const glm::mat4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
        // Meshes come first: they write the depth that the blended lines and particles are then
        // tested against.
        drawMeshes(index, camera, viewProj);
        drawLinesAndParticles(index, camera, viewProj);
        for (Canvas* c : canvases) {
            const Canvas::RenderMode mode = c->effectiveRenderMode();
            if (mode == Canvas::RenderMode::WorldSpace && c->rootCanvas()->eventCamera() == &camera)
                drawCanvas(*c, viewProj, true);
        }
        for (Canvas* c : canvases) {
            if (c->effectiveRenderMode() == Canvas::RenderMode::ScreenSpaceCamera &&
                c->rootCanvas()->worldCamera.get() == &camera)
                drawCanvas(*c, viewProj, false, true);
        }
        // Must come before the next camera changes the viewport and matrix, since the kept quads
        // hold corner positions and not finished pixels.
        drawInOrder();
    }
    glViewport(origin_.x, origin_.y, pixels_.x, pixels_.y);
    // One unit is one pixel with the origin at the bottom left: in an 800 x 600 picture the point
    // (400, 300) lands in the centre. The wide near and far planes keep elements with a z offset
    // from being clipped.
    const glm::mat4 overlay = glm::ortho(0.0f, static_cast<float>(pixels_.x), 0.0f, static_cast<float>(pixels_.y),
                                         -100000.0f, 100000.0f);
    for (Canvas* c : canvases) {
        const Canvas* root = c->rootCanvas();
        const Canvas::RenderMode mode = c->effectiveRenderMode();
        // A camera-space canvas whose root has no camera is drawn as an overlay, since no camera
        // in the loop above would match it.
        if (mode == Canvas::RenderMode::ScreenSpaceOverlay ||
            (mode == Canvas::RenderMode::ScreenSpaceCamera && !root->worldCamera))
            drawCanvas(*c, overlay, false, true);
    }
    drawInOrder();
    glDisable(GL_SCISSOR_TEST);
    // The full depth range is GL's default; leaving the mesh slice set would squeeze the depths of
    // anything drawn afterwards.
    glDepthRange(0.0, 1.0);
    glBindVertexArray(0);
}

// Mirrors the choices of the camera loop in render(), so a new kind of drawable has to be added to
// both. It may answer true for something outside the view, which costs a depth clear; a wrong
// false would make a camera's picture vanish.
bool GlRenderer::showsAnything(const SceneIndex& index, const std::vector<Canvas*>& canvases, const Camera& camera) {
    auto seen = [&](const Component* c) { return c->isActiveAndEnabled() && sees(camera, c->node()); };
    if (std::any_of(index.meshes().begin(), index.meshes().end(), seen) ||
        std::any_of(index.lines().begin(), index.lines().end(), seen))
        return true;
    for (const ParticleSystem* p : index.particles())
        if (seen(p) && !p->particles().empty()) return true;
    return std::any_of(canvases.begin(), canvases.end(), [&](const Canvas* c) {
        const Canvas::RenderMode mode = c->effectiveRenderMode();
        return (mode == Canvas::RenderMode::WorldSpace && c->rootCanvas()->eventCamera() == &camera) ||
               (mode == Canvas::RenderMode::ScreenSpaceCamera && c->rootCanvas()->worldCamera.get() == &camera);
    });
}

void GlRenderer::drawMeshes(const SceneIndex& index, const Camera& camera, const glm::mat4& viewProj) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Both faces are drawn, so flat shapes show from behind too. Blending is off: a material's
    // alpha does not make a mesh see-through.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    meshProgram_.use();
    meshProgram_.set("uViewProj", viewProj);

    glm::vec3 sunDirection = glm::normalize(glm::vec3(-0.3f, -1.0f, 0.5f));
    glm::vec3 sunColor(0.0f);
    std::vector<glm::vec4> pointPositions;
    std::vector<glm::vec3> pointColors;
    bool anyLight = false;
    // The colours of all active directional lights add up, but they share one direction, that of
    // the last in the index. Lights are not filtered by the camera's culling mask.
    for (Light* light : index.lights()) {
        if (!light->isActiveAndEnabled()) continue;
        anyLight = true;
        const glm::vec3 c = glm::vec3(light->color) * light->intensity;
        if (light->type == LightType::Directional) {
            sunDirection = glm::normalize(light->node().forward());
            sunColor += c;
        } else if (pointPositions.size() < 8) {
            // The range travels in w. The shader squares the linear falloff, so with range 10 a
            // surface 5 away gets a quarter of the light. The limit of eight is the size of the
            // shader's arrays; further lights are left out, and raising it means changing both.
            pointPositions.emplace_back(light->node().position(), light->range);
            pointColors.push_back(c);
        }
    }
    // A scene without lights is still seen, lit from above.
    if (!anyLight) sunColor = glm::vec3(0.8f);
    meshProgram_.set("uSunDirection", sunDirection);
    meshProgram_.set("uSunColor", sunColor);
    meshProgram_.set("uAmbient", glm::vec3(0.35f, 0.37f, 0.42f));
    meshProgram_.set("uPointCount", static_cast<int>(pointPositions.size()));
    if (!pointPositions.empty()) {
        glUniform4fv(meshProgram_.uniform("uPointPosition"), static_cast<GLsizei>(pointPositions.size()),
                     &pointPositions[0].x);
        glUniform3fv(meshProgram_.uniform("uPointColor"), static_cast<GLsizei>(pointColors.size()), &pointColors[0].x);
    }

    for (MeshRenderer* r : index.meshes()) {
        if (!r->isActiveAndEnabled() || !sees(camera, r->node())) continue;
        const glm::mat4 model = smoothing_ ? smoothing_->drawMatrix(r->node()) : r->node().localToWorld();
        const std::shared_ptr<Material> material = r->sharedMaterial();
        const glm::vec4 color = material ? material->color() : glm::vec4(1.0f);
        const glm::vec3 emission = material ? glm::vec3(material->getColor("_EmissionColor")) : glm::vec3(0.0f);
        meshProgram_.set("uModel", model);
        // The inverse transpose keeps normals perpendicular under uneven scale: scaling by (1, 2,
        // 1) turns the direction (1, 1, 0) into (1, 0.5, 0), which the shader then normalises.
        meshProgram_.set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(model))));
        meshProgram_.set("uColor", color);
        meshProgram_.set("uEmission", emission);
        const MeshBuffers& m = meshBuffers(static_cast<int>(r->mesh));
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
        ++stats_.meshes;
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
}

// Lines as ribbons turned to the camera, particles as small round billboards; both blend over
// the meshes and hide behind them.
void GlRenderer::drawLinesAndParticles(const SceneIndex& index, const Camera& camera, const glm::mat4& viewProj) {
    const glm::vec3 eye = camera.node().position();
    const glm::vec2 w = atlas_->whiteUv();
    // Ribbons use a single texel of the atlas, so they share a texture, and therefore a batch,
    // with the particles.
    const std::array<glm::vec2, 4> white{w, w, w, w};
    begin2D(viewProj, true);
    for (LineRenderer* line : index.lines()) {
        if (!line->isActiveAndEnabled() || line->positions.size() < 2 || !sees(camera, line->node())) continue;
        std::vector<glm::vec3> points = line->positions;
        const glm::mat4 toWorld = smoothing_ ? smoothing_->drawMatrix(line->node()) : line->node().localToWorld();
        if (!line->useWorldSpace)
            for (glm::vec3& p : points)
                p = glm::vec3(toWorld * glm::vec4(p, 1.0f));
        if (line->loop) points.push_back(points.front());
        const glm::vec4 tint = line->sharedMaterial() ? line->sharedMaterial()->color() : glm::vec4(1.0f);
        const std::size_t last = points.size() - 1;
        // Sideways direction at a point, perpendicular to both the line and the view. It uses the
        // neighbours on either side, clamped at the ends: of three points the middle one takes
        // point 2 minus point 0. Adjoining segments ask for the same point and width and so meet
        // without a gap. When the line runs straight at the eye the cross product vanishes and up
        // is used instead.
        auto side = [&](std::size_t i) {
            const glm::vec3 along = points[std::min(i + 1, last)] - points[i > 0 ? i - 1 : 0];
            const glm::vec3 across = glm::cross(along, eye - points[i]);
            const float len = glm::length(across);
            return len > 1e-6f ? across / len : glm::vec3(0, 1, 0);
        };
        for (std::size_t i = 0; i < last; ++i) {
            const float t0 = static_cast<float>(i) / static_cast<float>(last);
            const float t1 = static_cast<float>(i + 1) / static_cast<float>(last);
            const glm::vec3 s0 = side(i) * (glm::mix(line->startWidth, line->endWidth, t0) * 0.5f);
            const glm::vec3 s1 = side(i + 1) * (glm::mix(line->startWidth, line->endWidth, t1) * 0.5f);
            // Each segment has one colour, taken at its middle: a line of two segments uses the
            // mix at 0.25 and at 0.75. Widths, by contrast, taper within a segment.
            const glm::vec4 c = glm::mix(line->startColor, line->endColor, (t0 + t1) * 0.5f) * tint;
            quad({points[i] - s0, points[i] + s0, points[i + 1] + s1, points[i + 1] - s1}, white, c, atlas_->texture());
        }
    }
    const SpriteStore::Sprite* dot = sprites_->find("knob");
    // Without the sprite the particles fall back to plain squares.
    std::array<glm::vec2, 4> dotUv = white;
    if (dot) {
        const GlyphAtlas::Entry& e = atlas_->picture(dot->key, dot->size.x, dot->size.y, dot->pixels.data());
        // Corners run from bottom left clockwise, and the picture's top row is at uvMin.y, so the
        // bottom corners take uvMax.y.
        dotUv = {glm::vec2(e.uvMin.x, e.uvMax.y), e.uvMin, glm::vec2(e.uvMax.x, e.uvMin.y), e.uvMax};
    }
    const glm::vec3 right = camera.node().right(), up = camera.node().up();
    for (ParticleSystem* ps : index.particles()) {
        if (!ps->isActiveAndEnabled() || ps->particles().empty() || !sees(camera, ps->node())) continue;
        const Renderer* look = ps->node().getComponent<Renderer>();
        const glm::vec4 base = look && look->sharedMaterial() ? look->sharedMaterial()->color()
                                                              : glm::vec4(0.85f, 0.92f, 1.0f, 0.9f);
        const float size = 0.15f;
        for (const ParticleSystem::Particle& p : ps->particles()) {
            // Particles fade as they age: at 0.5 of a lifetime of 2 the factor is 0.75, which
            // takes the default alpha of 0.9 to 0.675. A lifetime of zero or less means no fading
            // and avoids the division.
            const float life = ps->startLifetime > 0.0f ? std::clamp(1.0f - p.age / ps->startLifetime, 0.0f, 1.0f) : 1.0f;
            // size is half the width, so a billboard is 0.3 units across.
            const glm::vec3 r = right * size, u = up * size;
            const glm::vec4 c(glm::vec3(base), base.w * life);
            quad({p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u}, dotUv, c,
                 atlas_->texture());
        }
    }
    flush2D();
    // begin2D() turned depth writes off, and the next camera's depth clear would do nothing if
    // they stayed off.
    glDepthMask(GL_TRUE);
}

// Sets the state that quad() and flush2D() rely on. With depthTest the quads are hidden by nearer
// meshes but write no depth, so blended quads do not cut holes in one another. Ends with
// uiProgram_ in use, the program flush2D() draws with.
void GlRenderer::begin2D(const glm::mat4& viewProj, bool depthTest) {
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque picture stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    viewProj2D_ = viewProj;
    for (const GlProgram* program : {&uiProgram_, &solidProgram_}) {
        program->use();
        program->set("uViewProj", viewProj);
        program->set("uInOrder", 0);
    }
    uiProgram_.use();
    uiProgram_.set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    // A negative width means no clipping.
    setScissor({0, 0, -1, -1});
}

void GlRenderer::quad(const std::array<glm::vec3, 4>& c, const std::array<glm::vec2, 4>& uv, const glm::vec4& color,
                      GLuint texture, bool opaque, bool plain) {
    if (color.w <= 0.0f) return;
    // Off the picture (a long program scrolled away): not sent at all.
    int left = 0, right = 0, below = 0, above = 0;
    for (const glm::vec3& p : c) {
        const glm::vec4 clip = viewProj2D_ * glm::vec4(p, 1.0f);
        // A corner at or behind the eye cannot be judged by these comparisons. Stopping leaves
        // every count below 4, so the quad is kept and GL clips it.
        if (clip.w <= 0.0f) break;
        left += clip.x < -clip.w;
        right += clip.x > clip.w;
        below += clip.y < -clip.w;
        above += clip.y > clip.w;
    }
    // Dropped only when all four corners lie beyond the same edge; a quad larger than the screen
    // has corners beyond different edges and stays.
    if (left == 4 || right == 4 || below == 4 || above == 4) return;
    float order = 0.0f;
    if (ordering_) {
        if (scissor_.z >= 0 && (scissor_.z == 0 || scissor_.w == 0)) return; // clipped away whole
        // The index in kept_ becomes the depth in the shader. Quads dropped above take no place,
        // so the orders run from 0 without gaps and stay below the count drawInOrder() passes as
        // uCount.
        order = static_cast<float>(kept_.size());
        kept_.push_back({static_cast<std::uint32_t>(vertices_.size()), scissor_, texture, opaque, plain});
    } else if (texture != batchTexture_) {
        // The waiting quads belong to the old texture, so they are drawn before batchTexture_
        // changes.
        flush2D();
        batchTexture_ = texture;
    }
    // Corners: bottom left, top left, top right, bottom right.
    for (std::size_t k = 0; k < 4; ++k)
        vertices_.push_back({c[k], uv[k], color, order});
    ++stats_.canvasQuads;
}

// Alpha of 1 or more lets drawInOrder() put the quad in the unblended pass. It still carries the
// atlas texture and a uv, because outside ordering uiProgram_ draws it in the same batch as its
// neighbours.
void GlRenderer::solidQuad(const std::array<glm::vec3, 4>& corners, const glm::vec4& color) {
    const glm::vec2 w = atlas_->whiteUv();
    quad(corners, {w, w, w, w}, color, atlas_->texture(), color.w >= 1.0f, true);
}

void GlRenderer::setScissor(const glm::ivec4& rect) {
    if (rect == scissor_) return;
    scissor_ = rect;
    if (ordering_) return; // kept with each quad
    // GL still has the old rectangle here, so the waiting quads are clipped by the one they were
    // added under. Applying the new one first would clip them wrongly.
    flush2D();
    applyScissor(rect);
}

void GlRenderer::applyScissor(const glm::ivec4& rect) {
    if (rect.z < 0) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        // With the picture at (100, 0), a rectangle at (10, 20) starts at window pixel (110, 20).
        glScissor(origin_.x + rect.x, origin_.y + rect.y, std::max(rect.z, 0), std::max(rect.w, 0));
    }
}

void GlRenderer::uploadQuads(const std::vector<std::uint32_t>& indices) {
    // The vertex array goes first because the index buffer binding belongs to it; the index
    // uploads below reach uiIbo_ through it. It stays bound for the draw calls that follow.
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // Each buffer keeps its size; a batch is written over the start of a fresh one.
    const std::size_t bytes = vertices_.size() * sizeof(Vertex2D);
    if (bytes > uiCapacity_) uiCapacity_ = std::max<std::size_t>(bytes, 1 << 20);
    // Passing null asks for new storage, so the driver need not wait for draws still reading the
    // previous batch. Capacities only grow, from at least 1 MiB for vertices and 256 KiB for
    // indices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    const std::size_t indexBytes = indices.size() * sizeof(std::uint32_t);
    if (indexBytes > indexCapacity_) indexCapacity_ = std::max<std::size_t>(indexBytes, 1 << 18);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices.data());
}

namespace {

// The two triangles of the quad whose corners start at `first`.
void addQuadIndices(std::vector<std::uint32_t>& out, std::uint32_t first) {
    // Both triangles share the diagonal from bottom left to top right: a quad starting at 4 gives
    // 4, 5, 6 and 4, 6, 7.
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
        out.push_back(first + k);
}

} // namespace

// The quads kept since the last call (the overlays', or a camera's canvases) in passes that
// give the same picture as drawing them one over the other in their order: first the opaque
// ones without blending, nearest (latest) first, each at a depth by its place in the order so
// that nothing under an opaque pixel is ever shaded, the plain-coloured ones with a shader that
// reads no picture; then the others, blended in order, where no later opaque quad lies over
// them. The quads' depths lie in a slice of the depth range nearer than every mesh's, so they
// need no cleared depth buffer and stay over the scene.
void GlRenderer::drawInOrder() {
    // Cleared first, so that quads added later batch normally and the setScissor() call at the end
    // reaches GL.
    ordering_ = false;
    const std::size_t count = kept_.size();
    if (count == 0) {
        vertices_.clear();
        return;
    }
    // Depths apart by far more than the depth buffer's step; too many quads for that are drawn
    // one over the other.
    const bool sorted = count < kMaxOrderedQuads;
    indices_.clear();
    indices_.reserve(count * 6);
    // Neighbouring quads with the same scissor, texture and shader, drawn with one call.
    struct Run {
        std::size_t first, count; // in indices
        glm::ivec4 scissor;
        GLuint texture;
        bool plain;
    };
    std::vector<Run> runs;
    std::size_t opaqueRuns = 0;
    auto add = [&](std::size_t i, bool plainShader) {
        const Kept& k = kept_[i];
        // opaqueRuns is 0 during the opaque pass and the number of opaque runs after it, so the
        // first see-through quad starts a new run even if its state matches. The draw loop needs
        // that boundary to switch blending on.
        if (runs.size() == opaqueRuns || runs.back().scissor != k.scissor || runs.back().texture != k.texture ||
            runs.back().plain != plainShader)
            runs.push_back({indices_.size(), 0, k.scissor, k.texture, plainShader});
        addQuadIndices(indices_, k.first);
        runs.back().count += 6;
    };
    if (sorted) {
        // Plain and textured opaque quads can be grouped apart, out of their order, because the
        // depth test settles which is on top. Going backwards puts the nearest first.
        for (bool plain : {true, false})
            for (std::size_t i = count; i-- > 0;)
                if (kept_[i].opaque && kept_[i].plain == plain) add(i, plain);
        opaqueRuns = runs.size();
    }
    // Blended quads need what lies beneath them already drawn, so these go forwards. Unsorted,
    // this loop takes the opaque ones as well.
    for (std::size_t i = 0; i < count; ++i)
        if (!sorted || !kept_[i].opaque) add(i, kept_[i].plain);
    uploadQuads(indices_);
    // Runs hold copies of what they need, and the vertices are on the GPU. They must be gone
    // before setScissor() below, whose flush2D() would draw them a second time.
    vertices_.clear();
    kept_.clear();

    for (const GlProgram* program : {&uiProgram_, &solidProgram_}) {
        program->use();
        program->set("uInOrder", sorted ? 1 : 0);
        program->set("uCount", static_cast<float>(count));
    }
    if (sorted) {
        glDepthRange(0.0, kOrderedDepth);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
    }
    // Differs from the unclipped value {0, 0, -1, -1}, so the first run sets the scissor state
    // whatever it was before.
    glm::ivec4 scissor{0, 0, -2, -2};
    const GlProgram* current = nullptr;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        if (r == opaqueRuns && sorted) {
            // The see-through ones: blended, left out under later opaque pixels.
            glEnable(GL_BLEND);
            // Depth is still tested, so opaque quads that come later hide these, but see-through
            // quads leave no depth behind.
            glDepthMask(GL_FALSE);
        }
        if (run.scissor != scissor) {
            scissor = run.scissor;
            applyScissor(scissor);
        }
        const GlProgram* program = run.plain ? &solidProgram_ : &uiProgram_;
        if (program != current) {
            program->use();
            current = program;
        }
        glBindTexture(GL_TEXTURE_2D, run.texture);
        // The offset is in bytes: a run that follows two quads starts at index 12, byte 48.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(run.first * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
    }
    // Back to real positions for depth; otherwise the ribbons and particles of a later camera
    // could not be hidden by its meshes.
    for (const GlProgram* program : {&uiProgram_, &solidProgram_}) {
        program->use();
        program->set("uInOrder", 0);
    }
    uiProgram_.use();
    // Restores the meshes' slice of the depth range and depth writing, both needed by the next
    // camera's clear and meshes.
    glDepthRange(kOrderedDepth, 1.0);
    glEnable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    // The canvas's own scissor state, as setScissor last saw it, is set again.
    const glm::ivec4 last = scissor_;
    // A value no caller uses, so that setScissor() does not return early as unchanged; the loop
    // above may have left GL with another run's rectangle.
    scissor_ = {0, 0, -3, -3};
    setScissor(last);
}

// Draws the waiting quads in the order they were added, with the program and state begin2D() left.
// Does nothing when none wait, so callers may flush freely before a change of state.
void GlRenderer::flush2D() {
    if (vertices_.empty()) return;
    indices_.clear();
    for (std::uint32_t first = 0; first < vertices_.size(); first += 4)
        addQuadIndices(indices_, first);
    uploadQuads(indices_);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    vertices_.clear();
}

} // namespace engine

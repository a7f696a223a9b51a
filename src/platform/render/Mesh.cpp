#include "platform/render/Mesh.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <mutex>

namespace engine {

namespace {

class Builder {
public:
    std::uint32_t vertex(const glm::vec3& p, const glm::vec3& n) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        return static_cast<std::uint32_t>(mesh.positions.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    // a-b-c-d counter-clockwise seen from the front.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    Mesh finish() {
        if (!mesh.positions.empty()) {
            mesh.bounds.min = mesh.bounds.max = mesh.positions.front();
            for (const glm::vec3& p : mesh.positions) {
                mesh.bounds.min = glm::min(mesh.bounds.min, p);
                mesh.bounds.max = glm::max(mesh.bounds.max, p);
            }
        }
        return std::move(mesh);
    }
    Mesh mesh;
};

Mesh box() {
    Builder b;
    const std::array<glm::vec3, 6> normals = {glm::vec3(1, 0, 0),  glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                              glm::vec3(0, -1, 0), glm::vec3(0, 0, 1),  glm::vec3(0, 0, -1)};
    for (const glm::vec3& n : normals) {
        // Two axes spanning the face with u × v = n, so that the corners below run
        // counter-clockwise seen from outside.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(n, u);
        const glm::vec3 c = n * 0.5f;
        const std::uint32_t first = b.vertex(c - u * 0.5f - v * 0.5f, n);
        b.vertex(c + u * 0.5f - v * 0.5f, n);
        b.vertex(c + u * 0.5f + v * 0.5f, n);
        b.vertex(c - u * 0.5f + v * 0.5f, n);
        b.quad(first, first + 1, first + 2, first + 3);
    }
    return b.finish();
}

// A ring of `segments` around y at height `y`, radius `r`, with outward normals tilted by `ny`.
void ring(Builder& b, int segments, float y, float r, float nr, float ny) {
    for (int i = 0; i <= segments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
        b.vertex(glm::vec3(dir.x * r, y, dir.z * r), glm::normalize(glm::vec3(dir.x * nr, ny, dir.z * nr)));
    }
}

// Strips between consecutive rings of `segments + 1` vertices starting at `first`.
void stitch(Builder& b, std::uint32_t first, int rings, int segments) {
    const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
    for (int k = 0; k + 1 < rings; ++k) {
        for (int i = 0; i < segments; ++i) {
            const std::uint32_t lo =
                first + static_cast<std::uint32_t>(k) * stride + static_cast<std::uint32_t>(i);
            const std::uint32_t hi = lo + stride;
            // Rings go from bottom to top; seen from outside the order lo, lo+1, hi+1, hi is
            // counter-clockwise.
            b.quad(lo, lo + 1, hi + 1, hi);
        }
    }
}

// Latitude rings of a sphere part of radius `r` centred at height `cy`, from angle `from` to
// `to` (−π/2 bottom pole, π/2 top pole).
void sphereBand(Builder& b, int rings, int segments, float r, float cy, float from, float to) {
    const std::uint32_t first = static_cast<std::uint32_t>(b.mesh.positions.size());
    for (int k = 0; k < rings; ++k) {
        const float lat = from + (to - from) * static_cast<float>(k) / static_cast<float>(rings - 1);
        ring(b, segments, cy + r * std::sin(lat), r * std::cos(lat), std::cos(lat), std::sin(lat));
    }
    stitch(b, first, rings, segments);
}

void cap(Builder& b, int segments, float y, float r, bool up) {
    const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    const std::uint32_t centre = b.vertex(glm::vec3(0.0f, y, 0.0f), n);
    const std::uint32_t first = static_cast<std::uint32_t>(b.mesh.positions.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        b.vertex(glm::vec3(std::sin(a) * r, y, std::cos(a) * r), n);
    }
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t p = first + static_cast<std::uint32_t>(i);
        if (up)
            b.triangle(centre, p, p + 1);
        else
            b.triangle(centre, p + 1, p);
    }
}

constexpr int kSegments = 24;
constexpr int kRings = 17;

Mesh sphere() {
    Builder b;
    sphereBand(b, kRings, kSegments, 0.5f, 0.0f, -glm::half_pi<float>(), glm::half_pi<float>());
    return b.finish();
}

Mesh cylinder() {
    Builder b;
    const std::uint32_t first = static_cast<std::uint32_t>(b.mesh.positions.size());
    ring(b, kSegments, -1.0f, 0.5f, 1.0f, 0.0f);
    ring(b, kSegments, 1.0f, 0.5f, 1.0f, 0.0f);
    stitch(b, first, 2, kSegments);
    cap(b, kSegments, 1.0f, 0.5f, true);
    cap(b, kSegments, -1.0f, 0.5f, false);
    return b.finish();
}

// As high and wide as the cylinder, its point at the top.
Mesh cone() {
    Builder b;
    // The side's normals lean up by the slope: the radius 0.5 falls over the height 2.
    const std::uint32_t first = static_cast<std::uint32_t>(b.mesh.positions.size());
    ring(b, kSegments, -1.0f, 0.5f, 1.0f, 0.25f);
    // The point as a ring of its own, so that each face keeps its own normal there.
    ring(b, kSegments, 1.0f, 0.0f, 1.0f, 0.25f);
    stitch(b, first, 2, kSegments);
    cap(b, kSegments, -1.0f, 0.5f, false);
    return b.finish();
}

Mesh capsule() {
    Builder b;
    const int half = kRings / 2 + 1;
    sphereBand(b, half, kSegments, 0.5f, -0.5f, -glm::half_pi<float>(), 0.0f);
    const std::uint32_t first = static_cast<std::uint32_t>(b.mesh.positions.size());
    ring(b, kSegments, -0.5f, 0.5f, 1.0f, 0.0f);
    ring(b, kSegments, 0.5f, 0.5f, 1.0f, 0.0f);
    stitch(b, first, 2, kSegments);
    sphereBand(b, half, kSegments, 0.5f, 0.5f, 0.0f, glm::half_pi<float>());
    return b.finish();
}

Mesh plane() {
    Builder b;
    constexpr int cells = 10;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            b.vertex(glm::vec3(static_cast<float>(x) - 5.0f, 0.0f, static_cast<float>(z) - 5.0f), up);
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            const std::uint32_t a = static_cast<std::uint32_t>(z * (cells + 1) + x);
            const std::uint32_t c = a + static_cast<std::uint32_t>(cells + 1);
            // Seen from above (+y) with x right and z away: a, c, c+1, a+1 is counter-clockwise.
            b.quad(a, c, c + 1, a + 1);
        }
    }
    return b.finish();
}

Mesh quadMesh() {
    Builder b;
    const glm::vec3 n(0.0f, 0.0f, -1.0f);
    const std::uint32_t a = b.vertex({-0.5f, -0.5f, 0.0f}, n);
    const std::uint32_t c = b.vertex({0.5f, -0.5f, 0.0f}, n);
    const std::uint32_t d = b.vertex({0.5f, 0.5f, 0.0f}, n);
    const std::uint32_t e = b.vertex({-0.5f, 0.5f, 0.0f}, n);
    // Seen from −z (x runs to the left there), a, e, d, c is counter-clockwise.
    b.quad(a, e, d, c);
    return b.finish();
}

} // namespace

std::string_view primitiveMeshName(PrimitiveMesh mesh) {
    switch (mesh) {
    case PrimitiveMesh::Box:
        return "Box";
    case PrimitiveMesh::Sphere:
        return "Sphere";
    case PrimitiveMesh::Cylinder:
        return "Cylinder";
    case PrimitiveMesh::Capsule:
        return "Capsule";
    case PrimitiveMesh::Plane:
        return "Plane";
    case PrimitiveMesh::Quad:
        return "Quad";
    case PrimitiveMesh::Cone:
        return "Cone";
    }
    return "Box";
}

const Mesh& primitiveMesh(PrimitiveMesh mesh) {
    static std::once_flag once;
    static std::array<Mesh, 7> meshes;
    std::call_once(once, [] { meshes = {box(), sphere(), cylinder(), capsule(), plane(), quadMesh(), cone()}; });
    const int i = static_cast<int>(mesh);
    return meshes[i >= 0 && i < static_cast<int>(meshes.size()) ? i : 0];
}

} // namespace engine

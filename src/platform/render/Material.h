#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Reflector;

enum class MaterialPropertyKind { Color, Vector, Float };

// One named shader input of a material. A float keeps its value in `value.x`.
struct MaterialProperty {
    std::string name;
    MaterialPropertyKind kind = MaterialPropertyKind::Color;
    glm::vec4 value{0.0f};

    void reflect(Reflector& r);
};

// A shader and its named inputs: colours ("_Color" is the main colour, white by default),
// vectors and floats. Materials are shared: every renderer that holds the same one shows a
// change at once; a renderer's own instance (Renderer::material) is a copy only it uses.
class Material : public Object, public std::enable_shared_from_this<Material> {
public:
    explicit Material(std::string name = "Default-Material", std::string shader = "Standard");
    static std::shared_ptr<Material> create(std::string name, const glm::vec4& color = glm::vec4(1.0f));
    // The material registered at `path` ("Materials/Red"); null and a log error when none is.
    static std::shared_ptr<Material> load(std::string_view path);

    // A copy named "<name> (Instance)".
    std::shared_ptr<Material> clone() const;

    const std::string& shader() const { return shader_; }
    void setShader(std::string shader);

    glm::vec4 color() const { return getColor("_Color"); }
    void setColor(const glm::vec4& c) { setColor("_Color", c); }

    bool hasProperty(std::string_view name) const;
    // Absent properties read as zero.
    glm::vec4 getColor(std::string_view name) const;
    glm::vec4 getVector(std::string_view name) const;
    float getFloat(std::string_view name) const;
    void setColor(std::string_view name, const glm::vec4& c);
    void setVector(std::string_view name, const glm::vec4& v);
    void setFloat(std::string_view name, float f);
    const std::vector<MaterialProperty>& properties() const { return properties_; }

    // Bumped on every change, so a window can tell when to upload again.
    std::uint64_t version() const { return version_; }

    void reflect(Reflector& r);

private:
    const MaterialProperty* find(std::string_view name) const;
    void set(std::string_view name, MaterialPropertyKind kind, const glm::vec4& value);

    std::string shader_;
    std::vector<MaterialProperty> properties_;
    std::uint64_t version_ = 0;
};

} // namespace engine

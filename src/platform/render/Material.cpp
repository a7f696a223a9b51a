/*
 * Stores a shader name and a short list of named values, each held as a vec4 whatever its kind.
 * The typed setters go through set(), which overwrites the matching entry or appends a new one,
 * and the getters go through find(), a linear search.
 */
#include "platform/render/Material.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace engine {

void MaterialProperty::reflect(Reflector& r) {
    r.field("name", name);
    r.field("kind", kind);
    r.field("value", value);
}

Material::Material(std::string name, std::string shader) : shader_(std::move(shader)) {
    // name_ is inherited, so it cannot go in the initialiser list. The set() call below leaves a
    // new material at version 1.
    name_ = std::move(name);
    set("_Color", MaterialPropertyKind::Color, glm::vec4(1.0f));
}

std::shared_ptr<Material> Material::create(std::string name, const glm::vec4& color) {
    auto m = std::make_shared<Material>(std::move(name));
    m->setColor(color);
    return m;
}

std::shared_ptr<Material> Material::load(std::string_view path) {
    Engine* engine = Engine::current();
    if (!engine) return nullptr;
    std::shared_ptr<Material> m = engine->resources().load<Material>(path);
    if (!m) engine->log().write(LogLevel::Error, "Material not found: \"" + std::string(path) + "\"");
    return m;
}

std::shared_ptr<Material> Material::clone() const {
    auto m = std::make_shared<Material>(name_ + " (Instance)", shader_);
    // Replaces the _Color entry the constructor added. The version is not copied, so the clone
    // counts from its own start.
    m->properties_ = properties_;
    return m;
}

void Material::setShader(std::string shader) {
    shader_ = std::move(shader);
    ++version_;
}

const MaterialProperty* Material::find(std::string_view name) const {
    for (const MaterialProperty& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

bool Material::hasProperty(std::string_view name) const {
    return find(name) != nullptr;
}

glm::vec4 Material::getColor(std::string_view name) const {
    const MaterialProperty* p = find(name);
    // The kind is not checked: a float of 2 read this way comes back as (2, 0, 0, 0).
    return p ? p->value : glm::vec4(0.0f);
}

glm::vec4 Material::getVector(std::string_view name) const {
    return getColor(name);
}

float Material::getFloat(std::string_view name) const {
    const MaterialProperty* p = find(name);
    return p ? p->value.x : 0.0f;
}

void Material::set(std::string_view name, MaterialPropertyKind kind, const glm::vec4& value) {
    // Rises even when the new value equals the old one.
    ++version_;
    for (MaterialProperty& p : properties_) {
        if (p.name == name) {
            p.kind = kind;
            p.value = value;
            return;
        }
    }
    // This may reallocate the list, so a pointer from find() must not be kept across a set().
    properties_.push_back({std::string(name), kind, value});
}

void Material::setColor(std::string_view name, const glm::vec4& c) {
    set(name, MaterialPropertyKind::Color, c);
}
void Material::setVector(std::string_view name, const glm::vec4& v) {
    set(name, MaterialPropertyKind::Vector, v);
}
void Material::setFloat(std::string_view name, float f) {
    set(name, MaterialPropertyKind::Float, glm::vec4(f, 0.0f, 0.0f, 0.0f));
}

void Material::reflect(Reflector& r) {
    r.field("name", name_);
    r.field("shader", shader_);
    r.field("properties", properties_);
    // Rises on every call, whether the Reflector wrote the fields or only read them.
    ++version_;
}

} // namespace engine

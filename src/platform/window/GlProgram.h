#pragma once

#include "platform/window/Gl.h"

#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A linked vertex + fragment shader pair; uniforms are looked up by name.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with `error` when a stage does not compile or the pair does not link.
    bool build(const char* vertex, const char* fragment, std::string& error);
    void use() const { glUseProgram(id_); }
    // Looked up once per name: a frame sets a few uniforms per mesh drawn.
    GLint uniform(const char* name) const;
    void set(const char* name, const glm::mat4& m) const;
    void set(const char* name, const glm::mat3& m) const;
    void set(const char* name, const glm::vec4& v) const;
    void set(const char* name, const glm::vec3& v) const;
    void set(const char* name, float f) const;
    void set(const char* name, int i) const;

private:
    GLuint id_ = 0;
    mutable std::vector<std::pair<std::string, GLint>> locations_;
};

} // namespace engine

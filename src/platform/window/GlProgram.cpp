/*
 * Compiles and links a vertex and fragment shader pair and feeds its uniforms by name. build()
 * compiles both stages before it creates the program, so a stage that fails leaves id_ alone. The
 * set() overloads go through uniform(), which keeps the locations it has found. They write to
 * whichever program is in use, so use() has to come first.
 */
#include "platform/window/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace engine {

namespace {

GLuint compile(GLenum stage, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so an empty log still reads as an empty C string below.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return false;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    // Locations belong to one linked program, so those of an earlier build must not be reused.
    locations_.clear();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked here; GL frees them when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        return false;
    }
    return true;
}

GLint GlProgram::uniform(const char* name) const {
    for (const auto& [known, location] : locations_)
        if (known == name) return location;
    const GLint location = glGetUniformLocation(id_, name);
    // A name the program lacks is kept too, as -1, which glUniform calls silently ignore.
    locations_.emplace_back(name, location);
    return location;
}

void GlProgram::set(const char* name, const glm::mat4& m) const {
    glUniformMatrix4fv(uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::set(const char* name, const glm::mat3& m) const {
    glUniformMatrix3fv(uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::set(const char* name, const glm::vec4& v) const {
    glUniform4fv(uniform(name), 1, glm::value_ptr(v));
}
void GlProgram::set(const char* name, const glm::vec3& v) const {
    glUniform3fv(uniform(name), 1, glm::value_ptr(v));
}
void GlProgram::set(const char* name, float f) const {
    glUniform1f(uniform(name), f);
}
void GlProgram::set(const char* name, int i) const {
    glUniform1i(uniform(name), i);
}

} // namespace engine

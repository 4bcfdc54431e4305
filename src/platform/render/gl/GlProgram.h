// A linked GLSL program and its uniform locations. Shaders are written once
// for both desktop GL 3.3 core and GLES 3.0: the version line (and the
// precision line GLES needs) is put in front when they are compiled.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/RenderMath.h"

namespace platform::gl {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the compiler's message in `error`.
    bool build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
               std::string& error);
    void use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }

    // -1 for a uniform the program does not use (setting it does nothing).
    GLint location(const char* uniform);
    void set(const char* uniform, float v) { glUniform1f(location(uniform), v); }
    void set(const char* uniform, int v) { glUniform1i(location(uniform), v); }
    void set(const char* uniform, const glm::vec2& v) { glUniform2f(location(uniform), v.x, v.y); }
    void set(const char* uniform, const glm::vec3& v) { glUniform3f(location(uniform), v.x, v.y, v.z); }
    void set(const char* uniform, const glm::vec4& v) { glUniform4f(location(uniform), v.x, v.y, v.z, v.w); }
    void set(const char* uniform, const glm::mat3& m);
    void set(const char* uniform, const glm::mat4& m);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

// The version (and precision) lines for the current context.
std::string shaderPrelude();

}  // namespace platform::gl

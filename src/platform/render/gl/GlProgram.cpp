/*
 * Turns vertex and fragment source into a linked GL program and feeds its uniforms. build() puts
 * the same prelude before both sources, compiles and links them, and leaves either a usable id_ or
 * zero with the reason in `error`. After that the setters find a name through location(), which
 * asks GL once per name. Uniform calls act on the program in use, so use() has to come before
 * set().
 */
#include "platform/render/gl/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace platform::gl {

namespace {
GLuint compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // GL may report a length of 0, so one zeroed char is kept and the text below still ends
    // properly.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(s, length, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
}
}  // namespace

std::string shaderPrelude() {
    if (epoxy_is_desktop_gl()) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\n";
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                      std::string& error) {
    std::string prelude = shaderPrelude();
    GLuint vs = compile(GL_VERTEX_SHADER, prelude + std::string(vertexSource), error);
    if (!vs) {
        error = std::string(name) + " " + error;
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, prelude + std::string(fragmentSource), error);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " " + error;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char log[1024] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    error = std::string(name) + " program: " + log;
    glDeleteProgram(id_);
    // Zero keeps the destructor from deleting the same program again.
    id_ = 0;
    return false;
}

GLint GlProgram::location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, uniform);
    // A result of -1 is stored too, so a name the program lacks costs one query.
    locations_.emplace(uniform, loc);
    return loc;
}

void GlProgram::set(const char* uniform, const glm::mat3& m) {
    glUniformMatrix3fv(location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

void GlProgram::set(const char* uniform, const glm::mat4& m) {
    glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace platform::gl

#pragma once

#include "player/render/gl/GlName.h"

#include <GLES3/gl3.h>

#include <optional>
#include <string>
#include <string_view>

namespace lantern {

// A linked GLSL ES 3.00 program, owned (move-only). Sources start with "#version 300 es".
class ShaderProgram {
public:
    ShaderProgram() = default;

    // Nullopt with `error` naming the shader, the stage and the compiler's or linker's message.
    static std::optional<ShaderProgram> build(std::string_view name, const char* vertexSource,
                                              const char* fragmentSource, std::string& error);

    GLuint id() const { return name_.id(); }
    void use() const { glUseProgram(name_.id()); }
    // -1 when the program has no such active uniform.
    GLint uniform(const char* name) const { return glGetUniformLocation(name_.id(), name); }

private:
    explicit ShaderProgram(gl::GlName<gl::deleteProgram> name) : name_(std::move(name)) {}

    gl::GlName<gl::deleteProgram> name_;
};

} // namespace lantern

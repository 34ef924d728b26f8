#pragma once

#include "player/render/gl/GlName.h"

#include <GLES3/gl3.h>

namespace lantern {

// A GL vertex array (the attribute layout of one mesh), owned (move-only).
class GlVertexArray {
public:
    static GlVertexArray make() {
        GLuint id = 0;
        glGenVertexArrays(1, &id);
        return GlVertexArray(gl::GlName<gl::deleteVertexArray>(id));
    }
    GlVertexArray() = default;

    GLuint id() const { return name_.id(); }
    void bind() const { glBindVertexArray(name_.id()); }

private:
    explicit GlVertexArray(gl::GlName<gl::deleteVertexArray> name) : name_(std::move(name)) {}
    gl::GlName<gl::deleteVertexArray> name_;
};

} // namespace lantern

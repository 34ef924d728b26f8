#pragma once

#include "player/render/gl/GlName.h"

#include <GLES3/gl3.h>

#include <cstddef>

namespace lantern {

// A GL buffer (vertices, indices or per-instance data), owned (move-only).
class GlBuffer {
public:
    static GlBuffer make() {
        GLuint id = 0;
        glGenBuffers(1, &id);
        return GlBuffer(gl::GlName<gl::deleteBuffer>(id));
    }
    GlBuffer() = default;

    GLuint id() const { return name_.id(); }
    // Binds it to `target` and replaces its whole store with `bytes` bytes (usage: GL_STATIC_DRAW
    // for meshes, GL_STREAM_DRAW for what changes every frame).
    void upload(GLenum target, const void* data, std::size_t bytes, GLenum usage) const {
        glBindBuffer(target, name_.id());
        glBufferData(target, static_cast<GLsizeiptr>(bytes), data, usage);
    }

private:
    explicit GlBuffer(gl::GlName<gl::deleteBuffer> name) : name_(std::move(name)) {}
    gl::GlName<gl::deleteBuffer> name_;
};

} // namespace lantern

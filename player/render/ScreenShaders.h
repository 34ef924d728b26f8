#pragma once

namespace lantern {

// The shaders of what is drawn flat over the frame (the sprite batch's UI, overlay and text; the
// inspector's panels): positions in pixels from the top left of a target of u_screen pixels (or
// any unit both share), a texture's texel times the vertex colour. Attribute locations: 0
// position, 1 texture coordinates, 2 colour.
inline constexpr const char* kScreenVertexShader = R"(#version 300 es
uniform vec2 u_screen;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* kScreenFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    fragColor = texture(u_texture, v_uv) * v_color;
}
)";

} // namespace lantern

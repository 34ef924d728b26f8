/*
 * Turns a vertex and a fragment source into a linked program, stopping at the first step that
 * fails and passing on the driver's log as the reason. Stages are plain GL ids that each exit path
 * must delete by hand, while the program is held by an owning name from its creation and frees
 * itself when linking fails.
 */
#include "player/render/gl/ShaderProgram.h"

#include <fmt/format.h>

#include <algorithm>

#include <vector>

namespace lantern {

namespace {

// Shaders and programs have separate query calls in GL, so the flag must match the kind of id.
std::string infoLog(GLuint id, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
    // The length includes the terminating NUL and is 0 when there is no log; at least one zero
    // byte keeps the text a valid empty string then.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (program)
        glGetProgramInfoLog(id, length, nullptr, text.data());
    else
        glGetShaderInfoLog(id, length, nullptr, text.data());
    std::string out(text.data());
    // Drivers often end a log with line breaks, which would split the one-line error message.
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out.empty() ? "no message" : out;
}

// 0 with `error` set when the stage does not compile.
GLuint compileStage(std::string_view name, GLenum stage, const char* source, std::string& error) {
    const GLuint id = glCreateShader(stage);
    glShaderSource(id, 1, &source, nullptr);
    glCompileShader(id);
    GLint ok = GL_FALSE;
    glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return id;
    // The log belongs to the shader object, so it is read before the object is deleted.
    error = fmt::format("shader '{}': the {} stage does not compile: {}", name,
                        stage == GL_VERTEX_SHADER ? "vertex" : "fragment", infoLog(id, false));
    glDeleteShader(id);
    return 0;
}

} // namespace

std::optional<ShaderProgram> ShaderProgram::build(std::string_view name, const char* vertexSource,
                                                  const char* fragmentSource, std::string& error) {
    const GLuint vertex = compileStage(name, GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex)
        return std::nullopt;
    const GLuint fragment = compileStage(name, GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        // The vertex stage already compiled and has no owner, so it is deleted here.
        glDeleteShader(vertex);
        return std::nullopt;
    }
    gl::GlName<gl::deleteProgram> program(glCreateProgram());
    glAttachShader(program.id(), vertex);
    glAttachShader(program.id(), fragment);
    glLinkProgram(program.id());
    // The program keeps what it linked; the stages are not needed any more.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = fmt::format("shader '{}': does not link: {}", name, infoLog(program.id(), true));
        return std::nullopt;
    }
    return ShaderProgram(std::move(program));
}

} // namespace lantern

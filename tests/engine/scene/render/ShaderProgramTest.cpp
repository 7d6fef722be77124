/*
 * Checks how shader programs are built, bound and reported when they fail, and how the shader
 * sources are chosen. The GL table only records calls and answers with the locations, statuses and
 * strings a test sets, so these must be set before the program or renderer under test is created.
 * The tests then read the recorded calls, their arguments and the log. Failures fall into two
 * groups: a shader that does not compile ends the process, while a program that does not link or
 * validate is logged and kept.
 */
#include "engine/scene/render/ShaderProgram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/render/QuadRenderer.h"
#include "engine/scene/render/ShaderSources.h"
#include "tests/engine/scene/render/RendererFixture.h"

namespace qlx::test {
namespace {

class ShaderProgramTest : public RendererFixture {};

// Lets integers, GL enums and floats be listed together and compared with the recorded arguments
// as doubles.
std::vector<double> Args(std::initializer_list<double> values) { return values; }

TEST_F(ShaderProgramTest, StartCreatesTheFourProgramsFromOneVertexShader) {
  for (int32_t key : {0, 1, 4, 5}) EXPECT_NE(renderer->GetProgram(key), nullptr) << key;
  // Keys outside 0, 1, 4 and 5, negative ones included, give null instead of a default program.
  for (int32_t key : {2, 3, 6, 7, -1}) EXPECT_EQ(renderer->GetProgram(key), nullptr) << key;
  EXPECT_EQ(renderer->GetBatches().size(), 1u);
  EXPECT_EQ(renderer->GetClipRect(), ClipRect{});
}

TEST_F(ShaderProgramTest, ConstructionCompilesLinksValidatesAndReadsTheFourLocations) {
  // The constructor looks the locations up once and the getters return them later. Four different
  // numbers make a swapped pair show up.
  gl.locations = {
      {"uSampler", 3}, {"VertexPosition_TextureCoord", 1}, {"VertexColor", 2}, {"uResolution", 4}};
  const ShaderProgram program(gl.Api(), ShaderSources::Vertex(), *ShaderSources::Fragment(0));
  const auto names = gl.CallNames();
  // The order matters to GL: each shader's compile status is read before the program is created,
  // and the link status before validation. The shaders can be deleted once linked because GL keeps
  // an attached shader until its program lets it go.
  const std::vector<std::string> expected = {
      "glCreateShader",      "glShaderSource",      "glCompileShader",      "glGetShaderiv",
      "glCreateShader",      "glShaderSource",      "glCompileShader",      "glGetShaderiv",
      "glCreateProgram",     "glAttachShader",      "glAttachShader",       "glLinkProgram",
      "glGetProgramiv",      "glValidateProgram",   "glGetProgramiv",       "glDeleteShader",
      "glDeleteShader",      "glUseProgram",        "glGetUniformLocation", "glGetAttribLocation",
      "glGetAttribLocation", "glGetUniformLocation"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(program.GetSamplerLocation(), 3);
  EXPECT_EQ(program.GetPositionLocation(), 1);
  EXPECT_EQ(program.GetColorLocation(), 2);
  EXPECT_EQ(program.GetResolutionLocation(), 4);
  EXPECT_EQ(Calls("glCreateShader")[0]->args[0], GL_VERTEX_SHADER);
  EXPECT_EQ(Calls("glCreateShader")[1]->args[0], GL_FRAGMENT_SHADER);
}

TEST_F(ShaderProgramTest, BindPointsBothAttributesAtTheVertexLayoutAndSetsTheUniforms) {
  gl.locations = {
      {"uSampler", 3}, {"VertexPosition_TextureCoord", 1}, {"VertexColor", 2}, {"uResolution", 4}};
  const ShaderProgram program(gl.Api(), ShaderSources::Vertex(), *ShaderSources::Fragment(0));
  // Construction also calls glUseProgram, so its calls are dropped to leave just those of Bind.
  gl.calls.clear();
  program.Bind(WindowSize{800, 600});
  ASSERT_EQ(Calls("glUseProgram").size(), 1u);
  EXPECT_EQ(Calls("glUseProgram")[0]->args[0], program.GetProgram());
  const auto pointers = Calls("glVertexAttribPointer");
  ASSERT_EQ(pointers.size(), 2u);
  // A vertex is four floats followed by a 32-bit colour, 4 * 4 + 4 = 20 bytes, which is the
  // stride. Position and texture coordinates are read together as one attribute at offset 0.
  EXPECT_EQ(pointers[0]->args, Args({1, 4, GL_FLOAT, GL_FALSE, 20, 0}));
  // The colour starts after the 16 bytes of floats. GL_TRUE normalizes its bytes, so 255 reaches
  // the shader as 1.0.
  EXPECT_EQ(pointers[1]->args, Args({2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 20, 16}));
  const auto enabled = Calls("glEnableVertexAttribArray");
  ASSERT_EQ(enabled.size(), 2u);
  EXPECT_EQ(enabled[0]->args[0], 1);
  EXPECT_EQ(enabled[1]->args[0], 2);
  ASSERT_EQ(Calls("glUniform4f").size(), 1u);
  // The factors scale pixels to clip space, which is 2 units wide and high: 800 pixels times 2 /
  // 800 is 2. The negative y factor turns downward pixel coordinates into GL's upward axis. The
  // quotients are computed in float and then widened, because double quotients would not equal the
  // recorded values.
  EXPECT_EQ(Calls("glUniform4f")[0]->args, Args({4, 2.0f / 800.0f, -2.0f / 600.0f, 0, 0}));
  ASSERT_EQ(Calls("glUniform1i").size(), 1u);
  // The sampler at location 3 reads from texture unit 0.
  EXPECT_EQ(Calls("glUniform1i")[0]->args, Args({3, 0}));
}

// Validation is skipped after a failed link, but both shaders are still released. The program
// object keeps its nonzero name, and the last check runs while it is alive, so it does not cover
// the destructor.
TEST_F(ShaderProgramTest, LinkFailureIsLoggedDeletesBothShadersAndKeepsTheProgram) {
  gl.failing_program_statuses = {GL_LINK_STATUS};
  gl.info_log = "undefined varying";
  const ShaderProgram program(gl.Api(), ShaderSources::Vertex(), *ShaderSources::Fragment(5));
  EXPECT_TRUE(Logged("Failed to link shader program: undefined varying"));
  EXPECT_TRUE(Calls("glValidateProgram").empty());
  EXPECT_EQ(Calls("glDeleteShader").size(), 2u);
  EXPECT_NE(program.GetProgram(), 0u);
  EXPECT_TRUE(Calls("glDeleteProgram").empty());
}

TEST_F(ShaderProgramTest, ValidationFailureIsLoggedAndKeepsTheProgram) {
  gl.failing_program_statuses = {GL_VALIDATE_STATUS};
  gl.info_log = "sampler mismatch";
  const ShaderProgram program(gl.Api(), ShaderSources::Vertex(), *ShaderSources::Fragment(5));
  EXPECT_TRUE(Logged("Failed to validate shader program: sampler mismatch"));
  EXPECT_EQ(Calls("glDeleteShader").size(), 2u);
  EXPECT_NE(program.GetProgram(), 0u);
}

// A second renderer is needed because the fixture's was started before the failure was set. Its
// programs linked, so the four messages all come from this one, one for each key.
TEST_F(ShaderProgramTest, ProgramsThatFailToLinkStayUnderTheirKeys) {
  gl.failing_program_statuses = {GL_LINK_STATUS};
  QuadRenderer other(
      gl.Api(), 1,
      [] {
        return WindowSize{8, 8};
      },
      [] {});
  other.Start();
  for (int32_t key : {0, 1, 4, 5}) EXPECT_NE(other.GetProgram(key), nullptr) << key;
  EXPECT_EQ(LoggedCount("Failed to link shader program: "), 4);
}

TEST_F(ShaderProgramTest, ContextVersionChoosesTheShaderLanguageVersion) {
  const struct {
    const char* version;  // null: GL answers none
    const char* firstLine;
  } cases[] = {{"OpenGL ES 2.0 Mesa 23.2.1", "#version 100\n"},
               {"2.1 Mesa 23.2.1", "#version 120\n"},
               {nullptr, "#version 100\n"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.firstLine);
    // Removes the version of the previous case, so that the null case really has no answer from
    // GL. No answer is treated like an ES context.
    gl.strings.clear();
    if (test.version != nullptr) gl.strings[GL_VERSION] = test.version;
    gl.calls.clear();
    QuadRenderer other(
        gl.Api(), 1,
        [] {
          return WindowSize{8, 8};
        },
        [] {});
    other.Start();
    const auto sources = Calls("glShaderSource");
    // Four programs with a vertex and a fragment shader each give eight sources.
    ASSERT_EQ(sources.size(), 8u);
    for (const auto* call : sources) {
      // The version line is 13 characters long: 9 for "#version " with its space, 3 for the number
      // and 1 for the line break.
      EXPECT_EQ(std::string(call->data.begin(), call->data.begin() + 13), test.firstLine);
    }
  }
}

using ShaderProgramDeathTest = ShaderProgramTest;

// EXPECT_DEATH runs the block in a child process and matches the text against that child's
// standard error. The log target is attached inside the block, so the parent's log is not changed.
TEST_F(ShaderProgramDeathTest, FragmentShaderThatDoesNotCompileIsLoggedAndEndsTheProcess) {
  gl.failing_shader_types = {GL_FRAGMENT_SHADER};
  gl.info_log = "0:3: syntax error";
  EXPECT_DEATH(
      {
        AttachStderrLog();
        ShaderProgram program(gl.Api(), ShaderSources::Vertex(), *ShaderSources::Fragment(1));
      },
      "Failed to compile fragment shader: 0:3: syntax error");
}

// The message names the kind of shader that failed, here the vertex shader.
TEST_F(ShaderProgramDeathTest, VertexShaderThatDoesNotCompileNamesTheVertexShader) {
  gl.failing_shader_types = {GL_VERTEX_SHADER};
  gl.info_log = "bad vertex";
  EXPECT_DEATH(
      {
        AttachStderrLog();
        ShaderProgram program(gl.Api(), ShaderSources::Vertex(), *ShaderSources::Fragment(1));
      },
      "Failed to compile vertex shader: bad vertex");
}

TEST(ShaderSources, EveryProgramKeyHasAFragmentShaderOfGlslEs100) {
  // rfind with position 0 can match only at the start, so this is a prefix test. GLSL wants the
  // version directive before any other code.
  EXPECT_EQ(ShaderSources::Vertex().rfind("#version 100\n", 0), 0u);
  for (int32_t key : {0, 1, 4, 5}) {
    const auto source = ShaderSources::Fragment(key);
    // Asserted, not just expected, because the optional is dereferenced below.
    ASSERT_TRUE(source.has_value()) << key;
    EXPECT_EQ(source->rfind("#version 100\n", 0), 0u);
    EXPECT_NE(source->find("precision mediump float;"), std::string::npos);
    EXPECT_NE(source->find("uniform sampler2D uSampler;"), std::string::npos);
  }
  EXPECT_FALSE(ShaderSources::Fragment(2).has_value());
  EXPECT_FALSE(ShaderSources::Fragment(-1).has_value());
}

TEST(ShaderSources, DesktopVariantOnlyChangesTheVersionLine) {
  const std::string source = *ShaderSources::Fragment(4);
  const std::string desktop = ShaderSources::ForDesktop(source);
  EXPECT_EQ(desktop.rfind("#version 120\n", 0), 0u);
  // Both version lines have the same length, so skipping 13 characters in each leaves the bodies
  // to compare.
  EXPECT_EQ(desktop.substr(13), source.substr(13));
}

}  // namespace
}  // namespace qlx::test

/*
 * Builds the device's shader programs from their sources and loads their uniforms from the device
 * state before a draw. LinkProgram compiles both shaders and links them, deleting the shader
 * objects whatever the outcome; Program::Build wraps a linked name, and the constructor looks up
 * every uniform location once so Apply and SetLighting only write values. Apply runs before each
 * draw: it makes the program current, and only for model input does it also load the matrices, the
 * enabled lights packed to the front of the array, and the material.
 */
#include "platform/gfx/opengl/program.h"

#include <string>

#include "platform/gfx/pipeline/vertex_stage.h"

namespace gfx::opengl {

namespace {

// Returns 0 when no shader object can be made or the source does not compile; a failed shader is
// deleted before returning.
GLuint Compile(GLenum kind, const std::string& source) {
  const GLuint shader = glCreateShader(kind);
  if (shader == 0) return 0;
  const char* text = source.c_str();
  // Null lengths: the source is read up to its terminating zero.
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

void SetColour(GLint at, const ColorValue& c) { glUniform3f(at, c.r, c.g, c.b); }

}  // namespace

PixelStage PixelStageOf(const DeviceState& s, VertexInput input, bool textured) {
  PixelStage p;
  // Screen input chooses TexelSource::Screen, any other input TexelSource::Sampled; an untextured
  // draw leaves Texel as PixelStage sets it by default.
  if (textured) p.Texel = input == VertexInput::Screen ? TexelSource::Screen : TexelSource::Sampled;
  p.Colour = StageResultOf(s.Get(TextureStageState::ColorOp), s.Get(TextureStageState::ColorArg1),
                           s.Get(TextureStageState::ColorArg2));
  p.Alpha = StageResultOf(s.Get(TextureStageState::AlphaOp), s.Get(TextureStageState::AlphaArg1),
                          s.Get(TextureStageState::AlphaArg2));
  p.Specular = s.Get(RenderState::SpecularEnable) != 0;
  return p;
}

GLuint LinkProgram(const ShaderSources& sources) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, sources.Vertex);
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, sources.Fragment);
  GLuint program = 0;
  // A program is made only when both shaders compiled, so program stays 0 if either failed.
  if (vertex != 0 && fragment != 0) program = glCreateProgram();
  if (program != 0) {
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
      glDeleteProgram(program);
      program = 0;
    }
  }
  // Deleting attached shaders only marks them; the linked program keeps working, and a shader that
  // compiled while the other failed is still freed here.
  if (vertex != 0) glDeleteShader(vertex);
  if (fragment != 0) glDeleteShader(fragment);
  return program;
}

std::unique_ptr<Program> Program::Build(const ShaderSources& sources) {
  const GLuint program = LinkProgram(sources);
  if (program == 0) return nullptr;
  return std::unique_ptr<Program>(new Program(program));
}

Program::Program(GLuint name) : name_(name) {
  // A name the shader lacks gives location -1, and glUniform calls on -1 are ignored, so a source
  // may leave out uniforms it does not use.
  input_ = At("u_input");
  target_size_ = At("u_target_size");
  specular_enable_ = At("u_specular_enable");
  world_ = At("u_world");
  world_view_projection_ = At("u_world_view_projection");
  lighting_ = At("u_lighting");
  eye_ = At("u_eye");
  light_count_ = At("u_light_count");
  for (unsigned i = 0; i < kMaxLights; ++i) {
    // For example i = 2 gives names such as "u_lights[2].diffuse".
    const std::string base = "u_lights[" + std::to_string(i) + "].";
    auto at = [&](const char* member) { return At((base + member).c_str()); };
    lights_[i] = {at("directional"), at("diffuse"),  at("specular"),     at("ambient"),      at("position"),
                  at("to_light"),    at("range"),    at("attenuation0"), at("attenuation1"), at("attenuation2")};
  }
  material_diffuse_ = At("u_material_diffuse");
  material_ambient_ = At("u_material_ambient");
  material_specular_ = At("u_material_specular");
  material_emissive_ = At("u_material_emissive");
  material_power_ = At("u_material_power");
  // The texture always comes from unit 0.
  glUseProgram(name_);
  glUniform1i(At("u_texture"), 0);
}

Program::~Program() { glDeleteProgram(name_); }

GLint Program::At(const char* name) const { return glGetUniformLocation(name_, name); }

void Program::Apply(const DeviceState& s, VertexInput input, int target_width, int target_height) {
  glUseProgram(name_);
  glUniform1i(input_, static_cast<GLint>(input));
  glUniform2f(target_size_, static_cast<float>(target_width), static_cast<float>(target_height));
  glUniform1i(specular_enable_, s.Get(RenderState::SpecularEnable) != 0);
  // Only model input needs the matrices, lights and material; screen-space input leaves them as an
  // earlier draw left them.
  if (input == VertexInput::Model) SetLighting(s);
}

// The matrices are handed over as they are: a row-vector matrix read column by column is the
// column-vector matrix the shader multiplies with.
void Program::SetLighting(const DeviceState& s) {
  // Row-vector order: a vertex v is transformed as v · World · View · Projection.
  const Matrix world_view_projection = MatrixMultiply(MatrixMultiply(s.World, s.View), s.Projection);
  glUniformMatrix4fv(world_, 1, GL_FALSE, &s.World.m[0][0]);
  glUniformMatrix4fv(world_view_projection_, 1, GL_FALSE, &world_view_projection.m[0][0]);
  glUniform1i(lighting_, s.Get(RenderState::Lighting) != 0);
  const Vec3 eye = pipeline::EyeFromView(s.View);
  glUniform3f(eye_, eye.x, eye.y, eye.z);
  // Enabled lights are packed to the front: with only lights 0 and 3 enabled, light 3 goes to slot
  // 1 and the count sent is 2.
  GLint count = 0;
  for (unsigned i = 0; i < kMaxLights; ++i) {
    if (!s.LightEnabled[i]) continue;
    const Light& l = s.Lights[i];
    const LightUniforms& u = lights_[count++];
    // The light's Direction is turned around and normalised, so the shader gets the direction
    // towards the light.
    const Vec3 to_light = Vec3Normalize(l.Direction * -1.0f);
    glUniform1i(u.directional, l.Type == LightType::Directional);
    SetColour(u.diffuse, l.Diffuse);
    SetColour(u.specular, l.Specular);
    SetColour(u.ambient, l.Ambient);
    glUniform3f(u.position, l.Position.x, l.Position.y, l.Position.z);
    glUniform3f(u.to_light, to_light.x, to_light.y, to_light.z);
    glUniform1f(u.range, l.Range);
    glUniform1f(u.attenuation0, l.Attenuation0);
    glUniform1f(u.attenuation1, l.Attenuation1);
    glUniform1f(u.attenuation2, l.Attenuation2);
  }
  glUniform1i(light_count_, count);
  const Material& m = s.CurrentMaterial;
  // Only the diffuse colour carries alpha; the other material colours go over as RGB.
  glUniform4f(material_diffuse_, m.Diffuse.r, m.Diffuse.g, m.Diffuse.b, m.Diffuse.a);
  SetColour(material_ambient_, m.Ambient);
  SetColour(material_specular_, m.Specular);
  SetColour(material_emissive_, m.Emissive);
  glUniform1f(material_power_, m.Power);
}

}  // namespace gfx::opengl

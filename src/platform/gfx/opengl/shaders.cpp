#include "platform/gfx/opengl/shaders.h"

#include <string>

#include "platform/gfx/device.h"

namespace gfx::opengl {

namespace {

// Attribute locations: 0 position (xyz with w = 1, xyzrhw on the screen, or clip xyzw), 1 normal,
// 2 diffuse, 3 specular, 4 texture coordinates. A missing element reads as the attribute's constant
// value: white diffuse, no specular, normal and coordinates 0.
//
// WebGL (KORVEL_GLES) reads a colour's bytes B, G, R, A as they lie, so COLOUR turns them back, and it
// has no depth clamp: screen depths are clamped per vertex instead.
//
// The reference device's conventions, reproduced: clip-space depth 0..1 becomes OpenGL's -w..w;
// the picture is drawn with rows top to bottom (y flipped), and half a pixel is added so that pixel
// centres lie on integer coordinates as the reference device puts them. A target whose rows run bottom
// to top (the page's canvas, KORVEL_ROWS_UP) gets the same picture turned over, so that it shows upright.
constexpr const char* kVertexBody = R"(
#if KORVEL_GLES
#define COLOUR(c) (c).bgra
#else
#define COLOUR(c) (c)
#endif
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_diffuse;
layout(location = 3) in vec4 a_specular;
layout(location = 4) in vec2 a_tex;

uniform int u_input;
uniform vec2 u_target_size;
uniform bool u_specular_enable;

out vec4 v_diffuse;
out vec3 v_specular;
out vec2 v_tex;

vec4 ToGl(vec4 clip) {
  return vec4(clip.x + clip.w / u_target_size.x, -clip.y + clip.w / u_target_size.y, 2.0 * clip.z - clip.w, clip.w);
}

void Place(vec4 position) {
#if KORVEL_ROWS_UP
  position.y = -position.y;
#endif
  gl_Position = position;
}

#if KORVEL_LIGHTING
struct LightSource {
  bool directional;
  vec3 diffuse, specular, ambient, position, to_light;
  float range, attenuation0, attenuation1, attenuation2;
};
uniform mat4 u_world;
uniform mat4 u_world_view_projection;
uniform bool u_lighting;
uniform vec3 u_eye;
uniform int u_light_count;
uniform LightSource u_lights[8];
uniform vec4 u_material_diffuse;
uniform vec3 u_material_ambient, u_material_specular, u_material_emissive;
uniform float u_material_power;

vec3 SafeNormalize(vec3 v) {
  float l = length(v);
  return l > 0.0 ? v / l : vec3(0.0);
}

// Emissive, then per light ambient + diffuse x max(0, N.L), and the separate specular term with the
// halfway vector towards the eye, where N.L > 0 and N.H > 0. Normals are used as transformed, not
// renormalised.
void Light(vec3 position, vec3 normal) {
  vec3 colour = u_material_emissive;
  vec3 specular = vec3(0.0);
  vec3 to_eye = SafeNormalize(u_eye - position);
  for (int i = 0; i < u_light_count; ++i) {
    vec3 to_light = u_lights[i].to_light;
    float attenuation = 1.0;
    if (!u_lights[i].directional) {
      vec3 d = u_lights[i].position - position;
      float distance = length(d);
      if (u_lights[i].range > 0.0 && distance > u_lights[i].range) continue;
      to_light = SafeNormalize(d);
      float denominator = u_lights[i].attenuation0 + u_lights[i].attenuation1 * distance +
                          u_lights[i].attenuation2 * distance * distance;
      attenuation = denominator > 0.0 ? 1.0 / denominator : 1.0;
    }
    float n_dot_l = max(0.0, dot(normal, to_light));
    colour += (u_lights[i].ambient * u_material_ambient + u_lights[i].diffuse * u_material_diffuse.rgb * n_dot_l) *
              attenuation;
    // A highlight only where the light reaches the surface and N.H > 0 (with Power 0 the power is 1).
    float n_dot_h = u_specular_enable && n_dot_l > 0.0 ? dot(normal, SafeNormalize(to_light + to_eye)) : 0.0;
    if (n_dot_h > 0.0) specular += u_lights[i].specular * u_material_specular * (pow(n_dot_h, u_material_power) * attenuation);
  }
  v_diffuse = vec4(clamp(colour, 0.0, 1.0), clamp(u_material_diffuse.a, 0.0, 1.0));
  v_specular = clamp(specular, 0.0, 1.0);
}
#endif

void main() {
  v_tex = a_tex;
  v_diffuse = COLOUR(a_diffuse);
  v_specular = u_specular_enable ? COLOUR(a_specular).rgb : vec3(0.0);
  if (u_input == 1) {
    // Pixels on the screen with 1 / w; not clipped, not lit.
    float w = a_position.w != 0.0 ? 1.0 / a_position.w : 1.0;
    vec2 ndc = (a_position.xy + 0.5) * 2.0 / u_target_size - 1.0;
#if KORVEL_GLES
    float z = clamp(a_position.z, 0.0, 1.0);
#else
    float z = a_position.z;
#endif
    Place(vec4(ndc, 2.0 * z - 1.0, 1.0) * w);
    return;
  }
#if KORVEL_LIGHTING
  if (u_input == 0) {
    Place(ToGl(u_world_view_projection * vec4(a_position.xyz, 1.0)));
    if (u_lighting) Light((u_world * vec4(a_position.xyz, 1.0)).xyz, mat3(u_world) * a_normal);
    return;
  }
#endif
  Place(ToGl(a_position));
}
)";

// Texture stage 0 and the specular add; the #defines before it choose the texel's source and what
// the stage makes of it (PixelStage). WebGL holds a texture's B, G, R, A bytes as R, G, B, A: the
// texel is turned back.
constexpr const char* kFragmentBody = R"(
in vec4 v_diffuse;
in vec3 v_specular;
in vec2 v_tex;

uniform sampler2D u_texture;

out vec4 o_colour;

// Pixels on the screen: the texel whose square holds the coordinate, as the reference device picks
// it. A pixel centre exactly on a texel edge interpolates to a hair either side of it here; the small
// push takes it to the texel that starts there, as the reference device's exact arithmetic does.
vec4 ScreenTexel() {
  ivec2 size = textureSize(u_texture, 0);
  ivec2 i = ivec2(floor(v_tex * vec2(size) + 1.0 / 512.0));
  return texelFetch(u_texture, ((i % size) + size) % size, 0);
}

void main() {
  vec4 texel = TEXEL;
#if KORVEL_GLES
  texel = texel.bgra;
#endif
  vec3 colour = (COLOUR_STAGE).rgb;
#if KORVEL_SPECULAR
  colour = min(colour + v_specular, vec3(1.0));
#endif
  o_colour = vec4(colour, (ALPHA_STAGE).a);
}
)";

constexpr const char* kCopyVertexBody = R"(
uniform vec2 u_target_size;
uniform vec4 u_boxes[KORVEL_BOXES];
void main() {
  vec4 box = u_boxes[gl_VertexID / 6];
  // Two triangles: lower left, lower right, upper left; upper left, lower right, upper right.
  int corner = gl_VertexID % 6;
  bool right = corner == 1 || corner == 4 || corner == 5, top = corner == 2 || corner == 3 || corner == 5;
  vec2 at = vec2(right ? box.z : box.x, top ? box.w : box.y);
  gl_Position = vec4(at / u_target_size * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kCopyFragmentBody = R"(
uniform highp sampler2D u_picture;
out vec4 o_colour;
void main() {
  o_colour = texelFetch(u_picture, ivec2(gl_FragCoord.xy), 0);
}
)";

const char* TexelExpression(TexelSource source) {
  switch (source) {
    case TexelSource::Sampled: return "texture(u_texture, v_tex)";
    case TexelSource::Screen: return "ScreenTexel()";
    default: return "vec4(1.0)";
  }
}

const char* StageExpression(StageResult result) {
  switch (result) {
    case StageResult::Texel: return "texel";
    case StageResult::DiffuseTimesDiffuse: return "v_diffuse * v_diffuse";
    case StageResult::DiffuseTimesTexel: return "v_diffuse * texel";
    case StageResult::TexelTimesDiffuse: return "texel * v_diffuse";
    case StageResult::TexelTimesTexel: return "texel * texel";
    default: return "v_diffuse";
  }
}

std::string PixelDefines(const PixelStage& pixels) {
  return std::string("#define TEXEL ") + TexelExpression(pixels.Texel) + "\n#define COLOUR_STAGE " +
         StageExpression(pixels.Colour) + "\n#define ALPHA_STAGE " + StageExpression(pixels.Alpha) +
         "\n#define KORVEL_SPECULAR " + (pixels.Specular ? "1" : "0") + "\n";
}

// The version line and what the body needs to know of the language it is compiled as.
std::string Header(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n#define KORVEL_GLES 1\n"
              : "#version 330 core\n#define KORVEL_GLES 0\n";
}

}  // namespace

StageResult StageResultOf(std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2) {
  const bool texel1 = arg1 == kTaTexture, texel2 = arg2 == kTaTexture;
  switch (op) {
    case kTopSelectArg1: return texel1 ? StageResult::Texel : StageResult::Diffuse;
    case kTopSelectArg2: return texel2 ? StageResult::Texel : StageResult::Diffuse;
    case kTopModulate:
      if (texel1) return texel2 ? StageResult::TexelTimesTexel : StageResult::TexelTimesDiffuse;
      return texel2 ? StageResult::DiffuseTimesTexel : StageResult::DiffuseTimesDiffuse;
    default: return StageResult::Diffuse;  // stage disabled: the diffuse colour passes
  }
}

ShaderSources DefaultShaders(bool with_lighting, bool gles, const PixelStage& pixels, bool rows_up) {
  return {Header(gles) + "#define KORVEL_LIGHTING " + (with_lighting ? "1" : "0") + "\n#define KORVEL_ROWS_UP " +
              (rows_up ? "1" : "0") + kVertexBody,
          Header(gles) + PixelDefines(pixels) + kFragmentBody};
}

ShaderSources PictureCopyShaders(bool gles) {
  return {Header(gles) + "#define KORVEL_BOXES " + std::to_string(kMaxCopyBoxes) + "\n" + kCopyVertexBody,
          Header(gles) + kCopyFragmentBody};
}

}  // namespace gfx::opengl

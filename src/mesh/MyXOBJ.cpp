/*
 * Loads an X file into device buffers with its materials and textures, draws its subsets, and
 * releases it all again. Load works in a fixed order: it parses under a memory budget, merges
 * equal materials, refuses too many materials, makes the device mesh, and then loads one texture
 * per material. The members are replaced only after every step has succeeded; a failure sets
 * LoadError and returns with NumMaterials at zero, so Draw then draws no subset. FaceMark flags
 * the subsets whose texture loaded from a file named "face.bmp", and Draw gives those extra
 * blended passes with a texture the caller supplies.
 */
#include "mesh/MyXOBJ.h"

#include <variant>

#include "formats/texture/texture_loader.h"
#include "formats/xfile/material_merge.h"
#include "formats/xfile/xfile.h"

namespace {

constexpr float kMaterialAmbient = 0.3f;

gfx::Material ToMaterial(const xfile::XMaterial& x) {
  gfx::Material m;
  m.Diffuse = {x.Diffuse[0], x.Diffuse[1], x.Diffuse[2], x.Diffuse[3]};
  // Ambient is the same fixed grey for every material rather than taken from the file; the alpha
  // of ambient, specular and emissive is 0.
  m.Ambient = {kMaterialAmbient, kMaterialAmbient, kMaterialAmbient, 0.0f};
  m.Specular = {x.Specular[0], x.Specular[1], x.Specular[2], 0.0f};
  m.Emissive = {x.Emissive[0], x.Emissive[1], x.Emissive[2], 0.0f};
  m.Power = x.Power;
  return m;
}

// The file-name part of a texture name: what follows the last backslash or colon.
std::string_view FileNamePart(std::string_view name) {
  // A forward slash is not a cut, so "tex/face.bmp" stays whole and does not match "face.bmp",
  // while "tex\\face.bmp" and "c:face.bmp" do.
  const size_t cut = name.find_last_of("\\:");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

}  // namespace

void MyXOBJ::Init() {
  // The motion restarts at step 0 with speed 1.
  Loaded = false;
  RecomputeNormals = false;
  MotionSpeed = 1.0f;
  MotionStep = 0;
  MotionT = 0.0f;
}

bool MyXOBJ::Load(gfx::Device& device, const std::string& path, unsigned flags, formats::MemoryBudget* budget) {
  (void)flags;  // every mesh is attribute-sorted into device buffers
  // Zeroed first, so a Load that fails leaves Draw looping over no materials.
  NumMaterials = 0;
  FileName = path;
  LoadError.reset();
  // A mesh loaded on its own (a key-shape model, korvel info, the viewer's own markers) gets a budget
  // of its own: no file, however its materials are made, holds more than one scene may.
  formats::MemoryBudget own_budget;
  // The fallback budget lives only for this call.
  if (!budget) budget = &own_budget;
  // give_back releases exactly what this call charged: with 100 used before and 160 after parsing,
  // it releases 60.
  const std::uint64_t used_before = budget->Used();
  const auto give_back = [&] { budget->Release(budget->Used() - used_before); };
  xfile::XFileResult result = xfile::LoadXFile(path, budget);
  if (auto* failure = std::get_if<xfile::XFileError>(&result)) {
    if (failure->Code == xfile::XError::OverBudget) budget->LeaveOut(path);
    LoadError = MeshLoadError{MeshProblem::UnreadableFile, path, *failure};
    return false;
  }
  xfile::XMesh& x = std::get<xfile::XMesh>(result);
  // Merging comes before the count check, so duplicate materials do not count toward the limit.
  xfile::MergeEqualMaterials(x);
  // The FaceMark array has kMaxMeshMaterials entries and is indexed by material below; this check
  // keeps marks[i] inside it.
  if (x.Materials.size() > kMaxMeshMaterials) {
    give_back();
    LoadError = MeshLoadError{MeshProblem::TooManyMaterials, path, std::nullopt};
    return false;
  }

  gfx::MeshData data;
  data.Vertices.reserve(x.Vertices.size());
  for (const xfile::XVertex& v : x.Vertices)
    data.Vertices.push_back({{v.Position[0], v.Position[1], v.Position[2]}, {v.Normal[0], v.Normal[1], v.Normal[2]}, v.U, v.V});
  data.Indices = std::move(x.Indices);
  data.FaceMaterials = std::move(x.FaceMaterials);
  data.HasNormals = x.HasNormals;
  std::string refused;
  // On failure, refused receives the device's reason, which is kept in LoadError.
  auto mesh = gfx::Mesh::Create(device, std::move(data), &refused);
  if (!mesh) {
    give_back();
    LoadError = MeshLoadError{MeshProblem::DoesNotFitDevice, path, std::nullopt, refused};
    return false;
  }

  std::vector<gfx::Material> materials;
  std::vector<std::shared_ptr<gfx::Texture>> textures;
  std::vector<std::string> names;
  std::vector<formats::FileError> texture_errors, texture_warnings;
  std::array<std::uint8_t, kMaxMeshMaterials> marks{};
  for (size_t i = 0; i < x.Materials.size(); ++i) {
    materials.push_back(ToMaterial(x.Materials[i]));
    // The texture is looked up by the name as stored and charged to the same budget. A failed
    // texture leaves a null entry and an error, and loading goes on.
    gfx::TextureLoad texture = gfx::LoadTexture(device, x.Materials[i].TextureFileName, budget);
    if (texture.Error) texture_errors.push_back(std::move(*texture.Error));
    if (texture.Warning) texture_warnings.push_back(std::move(*texture.Warning));
    textures.push_back(std::move(texture.Texture));
    names.push_back(x.Materials[i].TextureFileName);
    // Marked only when the texture actually loaded, so a missing face.bmp gets no extra passes.
    marks[i] = textures.back() && FileNamePart(x.Materials[i].TextureFileName) == "face.bmp" ? kFaceMarked : 0;
  }

  Mesh = std::move(mesh);
  Materials = std::move(materials);
  Textures = std::move(textures);
  TextureNames = std::move(names);
  TextureErrors = std::move(texture_errors);
  TextureWarnings = std::move(texture_warnings);
  FaceMark = marks;
  NumMaterials = static_cast<std::uint32_t>(Materials.size());
  // The adjacency is kept for Draw to recompute normals when RecomputeNormals is set.
  Adjacency = Mesh->TakeAdjacency();
  VertexBuffer = Mesh->Vertices();
  IndexBuffer = Mesh->Indices();
  VertexBufferSize = VertexBuffer->Size();
  IndexBufferSize = IndexBuffer->Size();
  NumVertices = static_cast<std::uint32_t>(VertexBufferSize / sizeof(gfx::MeshVertex));
  // Indices are 16-bit: a 600-byte index buffer gives 300 indices.
  NumIndices = static_cast<std::uint32_t>(IndexBufferSize / 2);
  NumFaces = Mesh->NumFaces();
  Loaded = true;
  return true;
}

void MyXOBJ::Draw(gfx::Device& device, const std::shared_ptr<gfx::Texture>& multi_texture, int multi_pass_count) {
  if (!Loaded) return;
  // When flagged, normals are recomputed on every Draw, not once.
  if (RecomputeNormals) Mesh->ComputeNormals(Adjacency);
  auto modulate = [&device] {
    device.SetTextureStageState(0, gfx::TextureStageState::ColorOp, gfx::kTopModulate);
    device.SetTextureStageState(0, gfx::TextureStageState::ColorArg1, gfx::kTaTexture);
    device.SetTextureStageState(0, gfx::TextureStageState::ColorArg2, gfx::kTaDiffuse);
  };
  // Modulation is set again after each SetTexture, so each subset blends its texture with the
  // material's diffuse colour.
  for (std::uint32_t i = 0; i < NumMaterials; ++i) {
    device.SetMaterial(Materials[i]);
    device.SetTexture(0, Textures[i]);
    modulate();
    Mesh->DrawSubset(device, i);
    // Marked subsets are drawn again with alpha blending, once per pass with multi_texture; a
    // count of zero or less adds no passes.
    if (FaceMark[i] == kFaceMarked) {
      device.SetRenderState(gfx::RenderState::SrcBlend, gfx::kBlendSrcAlpha);
      device.SetRenderState(gfx::RenderState::DestBlend, gfx::kBlendInvSrcAlpha);
      modulate();
      device.SetTexture(0, multi_texture);
      for (int pass = 0; pass < multi_pass_count; ++pass) Mesh->DrawSubset(device, i);
    }
  }
}

void MyXOBJ::SetWorld(gfx::Device& device, const gfx::Matrix& world) {
  device.SetTransform(gfx::TransformType::World, world);
}

void MyXOBJ::Free() {
  // Resources are released only when loaded, but the counts and FaceMark are reset either way.
  if (Loaded) {
    Materials.clear();
    Textures.clear();
    TextureNames.clear();
    TextureErrors.clear();
    TextureWarnings.clear();
    VertexBuffer.reset();
    IndexBuffer.reset();
    Mesh.reset();
    Adjacency.clear();
    MorphCorners.Clear();
  }
  Loaded = false;
  NumMaterials = 0;
  NumVertices = NumIndices = NumFaces = 0;
  FaceMark = {};
}

#include "platform/gfx/mesh.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <numeric>
#include <unordered_map>
#include <utility>

#include "platform/gfx/vertex_format.h"
#include "platform/os/thread_pool.h"

namespace gfx {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// Meshes with fewer faces have their normals computed on the calling thread: waking others costs more.
constexpr std::uint32_t kMinFacesForThreads = 4096;

struct PositionKey {
  std::uint32_t x, y, z;
  bool operator==(const PositionKey&) const = default;
};

struct PositionHash {
  std::size_t operator()(const PositionKey& k) const {
    return (std::size_t{k.x} * 73856093u) ^ (std::size_t{k.y} * 19349663u) ^ (std::size_t{k.z} * 83492791u);
  }
};

PositionKey KeyOf(const Vec3& p) {
  // Bit patterns: exact equality, as an adjacency with no tolerance asks; -0 and +0 count as one.
  auto bits = [](float f) {
    if (f == 0.0f) f = 0.0f;
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
  };
  return {bits(p.x), bits(p.y), bits(p.z)};
}

// Keys below this are sorted by counting; its table costs little next to the items it sorts.
constexpr std::uint32_t kMaxCountedKey = 65536;

// Counts keys below a limit, for a sort by counting. Items are counted in four tallies taken in turn: a
// long run of one key (a mesh of one face repeated) would otherwise wait on a single counter at every step.
class KeyTally {
 public:
  explicit KeyTally(std::uint32_t limit) : limit_(limit), tallies_(kTallies * limit, 0) {}
  // Counts the key of the item-th item.
  void Add(std::uint32_t key, std::size_t item) { ++tallies_[(item % kTallies) * limit_ + key]; }
  // Where each key's items begin once sorted, and one past the last.
  std::vector<std::uint32_t> Starts() const {
    std::vector<std::uint32_t> first(std::size_t{limit_} + 1, 0);
    for (std::size_t k = 0; k < limit_; ++k) {
      std::uint32_t in_key = 0;
      for (std::size_t t = 0; t < kTallies; ++t) in_key += tallies_[t * limit_ + k];
      first[k + 1] = first[k] + in_key;
    }
    return first;
  }

 private:
  static constexpr std::size_t kTallies = 4;
  std::size_t limit_;
  std::vector<std::uint32_t> tallies_;
};

// Moves items into the order of their keys, keeping their order among equal keys; first is where each
// key's items begin (KeyTally::Starts).
template <class Key>
void PlaceByKey(std::vector<std::uint32_t>& items, std::vector<std::uint32_t>& scratch, Key key,
                const std::vector<std::uint32_t>& first) {
  std::vector<std::uint32_t> at(first.begin(), first.end() - 1);
  scratch.resize(items.size());
  for (const std::uint32_t item : items) scratch[at[key(item)]++] = item;
  items.swap(scratch);
}

// Sorts items by key (below limit) in linear time, keeping their order among equal keys; gives where
// each key's items begin, and one past the last.
template <class Key>
std::vector<std::uint32_t> StableSortByKey(std::vector<std::uint32_t>& items, std::vector<std::uint32_t>& scratch,
                                           Key key, std::uint32_t limit) {
  KeyTally tally(limit);
  for (std::size_t i = 0; i < items.size(); ++i) tally.Add(key(items[i]), i);
  std::vector<std::uint32_t> first = tally.Starts();
  PlaceByKey(items, scratch, key, first);
  return first;
}

std::uint32_t Find(std::vector<std::uint32_t>& parent, std::uint32_t v) {
  while (parent[v] != v) {
    parent[v] = parent[parent[v]];
    v = parent[v];
  }
  return v;
}

}  // namespace

std::vector<std::uint32_t> FaceOrderByMaterial(const std::vector<std::uint32_t>& face_materials) {
  std::vector<std::uint32_t> order(face_materials.size());
  std::iota(order.begin(), order.end(), 0u);
  if (std::is_sorted(face_materials.begin(), face_materials.end())) return order;
  const std::uint32_t top = *std::max_element(face_materials.begin(), face_materials.end());
  if (top >= kMaxCountedKey) {
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return face_materials[a] < face_materials[b]; });
    return order;
  }
  std::vector<std::uint32_t> scratch;
  StableSortByKey(order, scratch, [&](std::uint32_t f) { return face_materials[f]; }, top + 1);
  return order;
}

std::unique_ptr<Mesh> Mesh::Create(Device& device, MeshData data, std::string* error) {
  auto fail = [error](const char* why) -> std::unique_ptr<Mesh> {
    if (error) *error = why;
    return nullptr;
  };
  const std::size_t vertex_count = data.Vertices.size(), index_count = data.Indices.size();
  if (vertex_count == 0 || index_count == 0) return fail("the mesh has no faces");
  if (vertex_count > kMaxMeshVertices) return fail("more than 65535 vertices");
  if (index_count % 3 != 0 || data.FaceMaterials.size() != index_count / 3) return fail("inconsistent face lists");
  for (std::uint32_t i : data.Indices)
    if (i >= vertex_count) return fail("an index past the vertices");

  const std::uint32_t faces = static_cast<std::uint32_t>(index_count / 3);
  auto mesh = std::unique_ptr<Mesh>(new Mesh());
  mesh->num_vertices_ = static_cast<std::uint32_t>(vertex_count);
  mesh->num_faces_ = faces;
  mesh->vertices_ = device.CreateVertexBuffer(vertex_count * sizeof(MeshVertex), kFvfMesh);
  mesh->indices_ = device.CreateIndexBuffer(index_count * sizeof(std::uint16_t));
  if (!mesh->vertices_ || !mesh->indices_) return fail("the device could not make the buffers");
  std::memcpy(mesh->vertices_->Lock(0, 0), data.Vertices.data(), vertex_count * sizeof(MeshVertex));
  mesh->vertices_->Unlock();

  // The faces go straight into the index buffer in material order; faces already in that order (most
  // files) need no list of the order.
  const bool in_order = std::is_sorted(data.FaceMaterials.begin(), data.FaceMaterials.end());
  const std::vector<std::uint32_t> order = in_order ? std::vector<std::uint32_t>{} : FaceOrderByMaterial(data.FaceMaterials);
  std::byte* const sorted = mesh->indices_->Lock(0, 0);
  // The subset being filled is kept in locals: written through the byte pointer, its fields would be
  // reread at every face.
  std::uint32_t material = 0, face_start = 0, low = 0, high = 0;
  const auto close_subset = [&](std::uint32_t face_end) {
    if (face_end > face_start) mesh->subsets_.push_back({material, face_start, face_end - face_start, low, high - low});
  };
  for (std::uint32_t f = 0; f < faces; ++f) {
    const std::uint32_t source = in_order ? f : order[f];
    if (f == 0 || data.FaceMaterials[source] != material) {
      close_subset(f);
      material = data.FaceMaterials[source];
      face_start = f;
      low = 0xFFFFFFFFu;
      high = 0;
    }
    std::uint16_t corner[3];
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t v = data.Indices[3 * std::size_t{source} + k];
      corner[k] = static_cast<std::uint16_t>(v);
      low = std::min(low, v);
      high = std::max(high, v + 1);
    }
    std::memcpy(sorted + 6 * std::size_t{f}, corner, sizeof corner);
  }
  close_subset(faces);
  mesh->indices_->Unlock();

  mesh->position_reps_.resize(vertex_count);
  std::unordered_map<PositionKey, std::uint32_t, PositionHash> first_at;
  first_at.reserve(vertex_count);
  for (std::uint32_t v = 0; v < vertex_count; ++v)
    mesh->position_reps_[v] = first_at.emplace(KeyOf(data.Vertices[v].Position), v).first->second;

  if (!data.HasNormals) {
    // The faces are in the index buffer now: their list's memory serves the adjacency's edges.
    mesh->adjacency_ = mesh->GenerateAdjacency(std::move(data.Indices));
    mesh->ComputeNormals(mesh->adjacency_);
  }
  return mesh;
}

std::vector<std::uint32_t> Mesh::GenerateAdjacency() const { return GenerateAdjacency({}); }

std::vector<std::uint32_t> Mesh::GenerateAdjacency(std::vector<std::uint32_t> edges) const {
  const std::size_t corners = std::size_t{num_faces_} * 3;
  // An edge runs from the position of its corner (as the first vertex at it) to that of the next corner
  // of its face. Read from the index buffer each time: a copy would cost more than the small table of
  // positions it looks up.
  const IndexBuffer& indices = *indices_;
  const std::vector<std::uint32_t>& reps = position_reps_;
  const auto from = [&](std::uint32_t corner) -> std::uint32_t { return reps[indices.At(corner)]; };
  const auto to = [&](std::uint32_t corner) -> std::uint32_t {
    return reps[indices.At(corner % 3 == 2 ? corner - 2 : corner + 1)];
  };
  // The corners of every edge between two positions, grouped by the positions of their ends, in corner
  // order within each group; a degenerate edge joins nothing. The answer's array is the sort's scratch
  // until then.
  // Both keys are counted as the edges are listed (the counts do not depend on the order), then the
  // edges are placed by the end, then by the start.
  edges.resize(corners);
  std::vector<std::uint32_t> adjacency;
  KeyTally by_end(num_vertices_), by_start(num_vertices_);
  std::size_t edge_count = 0;
  for (std::uint32_t c = 0; c < corners; ++c) {
    const std::uint32_t a = from(c), b = to(c);
    if (a == b) continue;
    by_end.Add(b, edge_count);
    by_start.Add(a, edge_count);
    edges[edge_count++] = c;
  }
  edges.resize(edge_count);
  PlaceByKey(edges, adjacency, to, by_end.Starts());
  const std::vector<std::uint32_t> first = by_start.Starts();
  PlaceByKey(edges, adjacency, from, first);

  // A neighbour runs the same edge the other way: each edge's group is paired with the group of its
  // reverse, the two walked together in corner order, each unpaired corner taking the first unpaired
  // corner of another face from the other group.
  adjacency.assign(corners, kNone);
  const auto join = [&](std::uint32_t c, const std::uint32_t* others, std::size_t count, std::size_t& cursor) {
    while (cursor < count && adjacency[others[cursor]] != kNone) ++cursor;  // paired for good: never looked at again
    for (std::size_t k = cursor; k < count; ++k) {
      const std::uint32_t other = others[k];
      if (other / 3 == c / 3 || adjacency[other] != kNone) continue;
      adjacency[c] = other / 3;
      adjacency[other] = c / 3;
      return;
    }
  };
  for (std::uint32_t a = 0; a < num_vertices_; ++a) {
    for (std::size_t begin = first[a], end = 0; begin < first[a + 1]; begin = end) {
      // Each bucket is in the order of the ends: a run of one end is found by halving.
      const auto ends_before = [&](std::uint32_t c, std::uint32_t end_at) { return to(c) < end_at; };
      const auto ends_after = [&](std::uint32_t end_at, std::uint32_t c) { return end_at < to(c); };
      const std::uint32_t b = to(edges[begin]);
      end = static_cast<std::size_t>(
          std::upper_bound(edges.begin() + static_cast<std::ptrdiff_t>(begin), edges.begin() + first[a + 1], b, ends_after) -
          edges.begin());
      if (a > b) continue;  // met as the reverse of its partner
      const auto reverse_begin = std::lower_bound(edges.begin() + first[b], edges.begin() + first[b + 1], a, ends_before);
      const auto reverse_end = std::upper_bound(reverse_begin, edges.begin() + first[b + 1], a, ends_after);
      const std::uint32_t* forward = edges.data() + begin;
      const std::uint32_t* backward = edges.data() + (reverse_begin - edges.begin());
      const std::size_t forward_count = end - begin;
      const auto backward_count = static_cast<std::size_t>(reverse_end - reverse_begin);
      if (backward_count == 0) continue;  // nothing runs the other way: no corner of the run is joined
      std::size_t i = 0, j = 0, forward_cursor = 0, backward_cursor = 0;
      while (i < forward_count || j < backward_count) {
        if (j == backward_count || (i < forward_count && forward[i] < backward[j])) {
          const std::uint32_t c = forward[i++];
          if (adjacency[c] == kNone) join(c, backward, backward_count, backward_cursor);
        } else {
          const std::uint32_t c = backward[j++];
          if (adjacency[c] == kNone) join(c, forward, forward_count, forward_cursor);
        }
      }
    }
  }
  return adjacency;
}

std::vector<std::uint32_t> Mesh::TakeAdjacency() {
  if (adjacency_.size() == std::size_t{num_faces_} * 3) return std::exchange(adjacency_, {});
  return GenerateAdjacency();
}

void Mesh::MakeNormalGroups(const std::vector<std::uint32_t>& adjacency) {
  const std::size_t corners = std::size_t{num_faces_} * 3;
  const IndexBuffer& indices = *indices_;
  const auto idx = [&indices](std::size_t corner) -> std::uint32_t { return indices.At(corner); };
  groups_.resize(num_vertices_);
  std::iota(groups_.begin(), groups_.end(), 0u);
  // Vertices at one position on both sides of a shared edge are joined.
  if (adjacency.size() == corners) {
    for (std::uint32_t c = 0; c < corners; ++c) {
      const std::uint32_t neighbour = adjacency[c];
      if (neighbour >= num_faces_) continue;
      const std::uint32_t ends[2] = {idx(c), idx(c - c % 3 + (c % 3 + 1) % 3)};
      for (std::uint32_t mine : ends)
        for (std::size_t k = 0; k < 3; ++k) {
          const std::uint32_t theirs = idx(3 * std::size_t{neighbour} + k);
          if (position_reps_[mine] == position_reps_[theirs]) groups_[Find(groups_, mine)] = Find(groups_, theirs);
        }
    }
  }
  for (std::uint32_t i = 0; i < num_vertices_; ++i) groups_[i] = Find(groups_, i);  // flatten
  groups_adjacency_ = adjacency;
}

void Mesh::ComputeNormals(const std::vector<std::uint32_t>& adjacency) {
  const bool regrouped = groups_.empty() || adjacency != groups_adjacency_;
  const std::pair<std::uint64_t, std::uint64_t> from{vertices_->Revision(), indices_->Revision()};
  if (!regrouped && normals_from_ == from) return;
  if (regrouped) MakeNormalGroups(adjacency);
  const std::vector<std::uint32_t>& group = groups_;
  std::byte* bytes = vertices_->Lock(0, 0);
  if (bytes == nullptr) return;
  const std::byte* index_bytes = indices_->Data();
  auto position = [bytes](std::uint32_t v) {
    Vec3 p;
    std::memcpy(&p, bytes + std::size_t{v} * sizeof(MeshVertex), sizeof p);
    return p;
  };
  auto corners = [index_bytes](std::uint32_t f, std::uint16_t (&corner)[3]) {
    std::memcpy(corner, index_bytes + std::size_t{f} * 6, sizeof corner);
  };
  // Large meshes are split over the shared pool, each task owning a range of groups. Each group's sum
  // still adds its faces' normals in face order, so the result does not depend on the number of
  // threads. A face's normal is worked out by each task that needs it rather than stored: a stored
  // one would cost more memory traffic than the product.
  os::ThreadPool* pool = num_faces_ >= kMinFacesForThreads ? &os::SharedPool() : nullptr;
  const std::size_t tasks = pool != nullptr ? pool->Threads() : 1;
  auto run = [&](const std::function<void(std::size_t)>& task) {
    if (pool != nullptr) {
      pool->Run(tasks, task);
    } else {
      task(0);
    }
  };
  auto share = [tasks](std::size_t count, std::size_t task) {
    return std::pair<std::size_t, std::size_t>{count * task / tasks, count * (task + 1) / tasks};
  };
  auto owns = [&](std::uint32_t f, std::size_t low, std::size_t high) {
    std::uint16_t corner[3];
    corners(f, corner);
    for (std::uint16_t c : corner)
      if (group[c] >= low && group[c] < high) return true;
    return false;
  };
  // The faces each task needs, listed while the groups stay the same; none listed (walk them all)
  // where a task needs most of them anyway.
  if (regrouped || task_faces_.size() != tasks) {
    task_faces_.assign(tasks, {});
    if (tasks > 1) {
      run([&](std::size_t task) {
        const auto [low, high] = share(num_vertices_, task);
        std::size_t count = 0;
        for (std::uint32_t f = 0; f < num_faces_; ++f) count += owns(f, low, high) ? 1 : 0;
        if (count * 4 > std::size_t{num_faces_} * 3) return;
        std::vector<std::uint32_t>& list = task_faces_[task];
        list.reserve(count);
        for (std::uint32_t f = 0; f < num_faces_; ++f)
          if (owns(f, low, high)) list.push_back(f);
      });
    }
  }
  // Each range of groups sums into its own array (sums of neighbouring ranges would share cache lines,
  // and two threads writing one line by turns run slower than one thread), then writes the normals of
  // the vertices in those groups: every vertex is in one group, so each normal is written once, and
  // no task waits for another's sums.
  const auto sum = [&](std::size_t low, std::size_t high, const std::vector<std::uint32_t>& list) {
    std::vector<Vec3> own(high - low);
    const auto add = [&](std::uint32_t f) {
      std::uint16_t corner[3];
      corners(f, corner);
      const Vec3 a = position(corner[0]);
      // Clockwise front faces in a left-handed system: this cross product points out of the front.
      const Vec3 normal = Cross(position(corner[1]) - a, position(corner[2]) - a);
      for (std::uint16_t c : corner)
        if (group[c] >= low && group[c] < high) own[group[c] - low] = own[group[c] - low] + normal;
    };
    if (list.empty()) {
      for (std::uint32_t f = 0; f < num_faces_; ++f) add(f);
    } else {
      for (const std::uint32_t f : list) add(f);
    }
    for (std::uint32_t i = 0; i < num_vertices_; ++i) {
      if (group[i] < low || group[i] >= high) continue;
      const Vec3 n = Vec3Normalize(own[group[i] - low]);
      std::memcpy(bytes + std::size_t{i} * sizeof(MeshVertex) + offsetof(MeshVertex, Normal), &n, sizeof n);
    }
  };
  // Where no task has a list (every part of the model touches most faces), splitting would only repeat
  // the walk on each thread: one walk sums every group.
  const bool split = std::any_of(task_faces_.begin(), task_faces_.end(), [](const auto& list) { return !list.empty(); });
  if (split) {
    run([&](std::size_t task) {
      const auto range = share(num_vertices_, task);
      sum(range.first, range.second, task_faces_[task]);
    });
  } else {
    sum(0, num_vertices_, {});
  }
  vertices_->Unlock();
  normals_from_.emplace(vertices_->Revision(), indices_->Revision());
}

void Mesh::DrawSubset(Device& device, std::uint32_t attribute_id) const {
  for (const MeshSubset& s : subsets_) {
    if (s.AttributeId != attribute_id) continue;
    device.SetStreamSource(0, vertices_, sizeof(MeshVertex));
    device.SetIndices(indices_, 0);
    device.SetVertexShader(kFvfMesh);
    device.DrawIndexedPrimitive(PrimitiveType::TriangleList, s.VertexStart, s.VertexCount, s.FaceStart * 3, s.FaceCount);
    return;
  }
}

}  // namespace gfx

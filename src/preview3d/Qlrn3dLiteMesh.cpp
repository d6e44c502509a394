// The terrain mesh: normals, the planes and the three strip builders.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>

#include "generator/QKvoGMapGenerator.h"
#include "preview3d/Qlrn3dLite.h"

namespace {

// The generator's grid sizes; the scale 0 of a generator that never drew
// counts as 1.
struct TMeshSize {
  int32_t S = 1;
  int64_t Columns = 0;  // BW · s: the last grid column index
  int64_t Rows = 0;     // BH · s
};

TMeshSize MeshSize(const TMapGenerator& gen) {
  TMeshSize m;
  // At least 1, because vertex positions are divided by it.
  m.S = std::max<int32_t>(1, gen.SketchScale);
  m.Columns = int64_t{gen.BorderedWidth} * m.S;
  m.Rows = int64_t{gen.BorderedHeight} * m.S;
  return m;
}

// ReliefGrid read as signed heights; 0 outside the grid.
struct TRelief {
  const TGeneratorGrid& Grid;
  int32_t operator()(int64_t i, int64_t j) const {
    // Reading 0 outside lets the strip rules look at neighbours such as i − 1 or i + 1 without
    // edge checks; the border then looks like water.
    if (i < 0 || j < 0 || i >= Grid.Columns || j >= Grid.Rows) return 0;
    return static_cast<int8_t>(Grid.At(static_cast<int32_t>(i), static_cast<int32_t>(j)));
  }
};

// Refuses grids whose point count does not fit the counters.
void CheckGridSize(const TMeshSize& m) {
  const int64_t points = (m.Columns + 1) * (m.Rows + 1);
  // Thrown as an allocation failure so that BuildTerrainMesh reports it like running out of
  // memory.
  if (points > std::numeric_limits<int32_t>::max() / 4) throw std::bad_alloc();
}

// Writes mesh vertices, or only counts them: the counting pass and the
// writing pass of a builder run the same rule through it.
class TStripSink {
 public:
  TStripSink(const TMapGenerator& gen, const TNormalGrid& normals, uint8_t textureTiles,
             std::vector<TTerrainVertex>* vertices, std::vector<TDrawRange>& ranges)
      : relief_{gen.ReliefGrid},
        normals_(normals),
        s_(MeshSize(gen).S),
        n_(std::max<uint8_t>(1, textureTiles)),
        vertices_(vertices),
        ranges_(ranges) {}

  // Writes the vertex of (i, j + 1), then that of (i, j).
  void Column(int64_t i, int64_t j) {
    if (vertices_) {
      Put(next_, i, j + 1);
      Put(next_ + 1, i, j);
    }
    // Advances in the counting pass too, so both passes arrive at the same vertex numbers.
    next_ += 2;
  }
  // A new range from the next free vertex.
  void Open() {
    ++high_;
    // A slot left by a dropped range is used again, so the list grows only when high_ passes its
    // end.
    if (static_cast<size_t>(high_) >= ranges_.size()) ranges_.resize(static_cast<size_t>(high_) + 1);
    ranges_[static_cast<size_t>(high_)] = TDrawRange{static_cast<int32_t>(next_), 0};
    maxHigh_ = std::max(maxHigh_, high_);
  }
  // The last range spans the vertices from its first up to now; a range of
  // no primitive is dropped. Nothing when there is no range.
  void Close() {
    if (high_ < 0) return;
    TDrawRange& r = ranges_[static_cast<size_t>(high_)];
    // A strip of n vertices has n − 2 triangles: 5 columns are 10 vertices and 8 triangles, while
    // a lone column gives 0 and is dropped. Counting from FirstVertex lets a second call extend a
    // range after more columns, which RuleNormal uses.
    const int64_t count = next_ - r.FirstVertex - 2;
    if (count <= 0)
      --high_;
    else
      r.PrimitiveCount = static_cast<int32_t>(count);
  }
  int64_t Written() const { return next_ - kFirstMeshVertex; }
  int32_t High() const { return high_; }
  int32_t MaxHigh() const { return maxHigh_; }

 private:
  void Put(int64_t index, int64_t i, int64_t j) {
    TTerrainVertex& v = (*vertices_)[static_cast<size_t>(index)];
    const int32_t h = relief_(i, j);
    v.X = static_cast<float>(static_cast<double>(i) / s_);
    v.Y = static_cast<float>(static_cast<double>(j) / s_);
    // Height 0 is water and sinks to −1, below the water plane at −0.1. Other heights start near
    // 0.2: 1 gives 0.215625 and 64 gives 1.2.
    v.Z = h == 0 ? -1.0f : static_cast<float>(h / 64.0 + 0.2);
    const TVector3& nv = normals_.At(static_cast<int32_t>(i), static_cast<int32_t>(j));
    v.NX = nv.X;
    v.NY = nv.Y;
    v.NZ = nv.Z;
    // One sprite covers one map cell, so the coordinate grows by 1 every n_ cells: i = 16 with s_
    // = 2 and n_ = 4 is cell 8 and U = 2.
    v.U = static_cast<float>(static_cast<double>(i) / s_ / n_);
    v.V = static_cast<float>(static_cast<double>(j) / s_ / n_);
  }

  TRelief relief_;
  const TNormalGrid& normals_;
  int32_t s_;
  int32_t n_;
  std::vector<TTerrainVertex>* vertices_;
  std::vector<TDrawRange>& ranges_;
  // Starts after the eight plane vertices, which BuildTerrainVertices fills itself.
  int64_t next_ = kFirstMeshVertex;
  int32_t high_ = -1, maxHigh_ = -1;
};

// Builder "none": every row one strip over columns 0 .. BW·s − 1.
void RuleNone(const TMeshSize& m, TStripSink& sink) {
  for (int64_t j = 0; j < m.Rows; ++j) {
    sink.Open();
    for (int64_t i = 0; i < m.Columns; ++i) sink.Column(i, j);
    sink.Close();
  }
}

// Builder "light": flat runs bridged by one long quad.
void RuleLight(const TMeshSize& m, const TRelief& r, TStripSink& sink) {
  const int64_t last = m.Columns - 1;
  for (int64_t j = 0; j < m.Rows; ++j) {
    sink.Open();
    if (m.Columns > 0) {
      sink.Column(0, j);
      int32_t a = r(0, j + 1), b = r(0, j);
      for (int64_t i = 1; i <= last; ++i) {
        const int32_t up = r(i, j + 1), dn = r(i, j);
        // Skips a column only if it and the next one repeat the last written, level pair. Heights
        // 5 5 5 5 9 on both edges write columns 0, 3 and 4: column 3 stays so that the slope
        // begins there, and the last column is written in any case.
        if (a == b && up == a && dn == b && r(i + 1, j + 1) == a && r(i + 1, j) == b && i != last) continue;
        sink.Column(i, j);
        a = up;
        b = dn;
      }
    }
    sink.Close();
  }
}

// Builder "normal": strips only over land and the columns that slope into
// the water next to it.
void RuleNormal(const TMeshSize& m, const TRelief& r, TStripSink& sink) {
  // Traced for a row j > 0 of eight columns with heights 0 0 7 7 7 0 0 0 on both edges: column 1
  // opens the strip, 2 is written, 3 is skipped as flat, 4 is written and closes, and 5 is added
  // by a second Close. Columns 1, 2, 4 and 5 make 6 triangles.
  const int64_t last = m.Columns - 1;
  for (int64_t j = 0; j < m.Rows; ++j) {
    int32_t a = 0, b = 0;
    bool open = false;
    for (int64_t i = 0; i <= last; ++i) {
      const int32_t up = r(i, j + 1), dn = r(i, j);
      const int32_t up1 = r(i + 1, j + 1), dn1 = r(i + 1, j);
      const bool nextZero = up1 == 0 && dn1 == 0;
      // 1. Flat run.
      if (up == a && dn == b && up1 == a && dn1 == b && i != last) {
        // An open strip about to meet water must go on to the closing step even on a flat run, or
        // it would stay open across the water.
        if (!(open && nextZero)) continue;
      } else if (i != last && !open) {
        // 2. Opening.
        if (!(up == 0 && dn == 0 && nextZero)) {
          sink.Open();
          open = true;
          sink.Column(i, j);
          continue;
        }
      }
      // 3. The column itself, then closing.
      a = up;
      b = dn;
      const bool allZero = a == 0 && b == 0 && nextZero;
      // A water column followed by water is written only just after land, to carry the slope down,
      // and not in row 0. At i = 0 the look back reads 0 through TRelief.
      if (!(allZero && (j == 0 || (r(i - 1, j + 1) == 0 && r(i - 1, j) == 0)))) sink.Column(i, j);
      if (nextZero || (i == last && open)) {
        sink.Close();
        open = false;
      }
    }
  }
}

void RunRule(uint8_t optimization, const TMeshSize& m, const TRelief& r, TStripSink& sink) {
  if (optimization == 1)
    RuleLight(m, r, sink);
  else if (optimization == 2)
    RuleNormal(m, r, sink);
  else
    RuleNone(m, sink);
}

TTerrainVertex PlaneVertex(float x, float y, float z, float u, float v) {
  return TTerrainVertex{x, y, z, 0.0f, 0.0f, -1.0f, u, v};
}

}  // namespace

TNormalGrid BuildTerrainNormals(const TMapGenerator& gen) {
  const TMeshSize m = MeshSize(gen);
  CheckGridSize(m);
  const TRelief r{gen.ReliefGrid};
  TNormalGrid g;
  g.Columns = static_cast<int32_t>(m.Columns + 1);
  g.Rows = static_cast<int32_t>(m.Rows + 1);
  g.Normals.assign(static_cast<size_t>(g.Columns) * static_cast<size_t>(g.Rows), TVector3{});
  auto at = [&](int64_t i, int64_t j) -> TVector3& { return g.Normals[static_cast<size_t>(i * g.Rows + j)]; };
  for (int64_t i = 1; i <= m.Columns - 1; ++i)
    for (int64_t j = 1; j <= m.Rows - 1; ++j) {
      auto P = [&](int di, int dj) {
        // Offsets suffice because FaceNormal uses only differences. A grid step counts as 1 and
        // height is divided by 16, which matches the slope of the mesh at scale 4, where a step is
        // 1/4 and height is divided by 64.
        return TVector3{static_cast<float>(di), static_cast<float>(dj), r(i + di, j + dj) / 16.0f};
      };
      const TVector3 n1 = FaceNormal(P(-1, 0), P(0, 1), P(0, 0));
      const TVector3 n2 = FaceNormal(P(0, 0), P(0, 1), P(1, 0));
      const TVector3 n3 = FaceNormal(P(-1, -1), P(-1, 0), P(0, 0));
      at(i, j) = MeanFaceNormal(n3, n1, n2);
    }
  if (m.Rows >= 1)
    for (int64_t i = 0; i <= m.Columns; ++i) {
      // Border points lack neighbours on one side and copy the nearest inner normal. Rows come
      // before columns so that corners pick up values already filled in.
      at(i, 0) = at(i, 1);
      at(i, m.Rows) = at(i, m.Rows - 1);
    }
  if (m.Columns >= 1)
    for (int64_t j = 0; j <= m.Rows; ++j) {
      at(0, j) = at(1, j);
      at(m.Columns, j) = at(m.Columns - 1, j);
    }
  return g;
}

TTerrainMesh BuildTerrainVertices(const TMapGenerator& gen, uint8_t optimization, uint8_t textureTiles,
                                  float pickUsedU, float pickUsedV) {
  const TMeshSize m = MeshSize(gen);
  CheckGridSize(m);
  const TNormalGrid normals = BuildTerrainNormals(gen);
  const TRelief r{gen.ReliefGrid};
  TTerrainMesh mesh;

  // Counting pass with a scratch range list, then the writing pass.
  std::vector<TDrawRange> scratch;
  // Without a vertex list the sink only counts. The writing pass must use the same rule and
  // inputs, since Put stores by index into a vector sized from this count.
  TStripSink counter(gen, normals, textureTiles, nullptr, scratch);
  RunRule(optimization, m, r, counter);
  int64_t count = kFirstMeshVertex + counter.Written();
  if (optimization == 1 || optimization == 2) ++count;  // one spare vertex, never drawn
  // Keeps the buffer's byte size within int32_t: at 32 bytes a vertex, at most 67108863 vertices.
  if (count > std::numeric_limits<int32_t>::max() / static_cast<int64_t>(sizeof(TTerrainVertex)))
    throw std::bad_alloc();
  // Uses the highest slot ever opened, not the final one, because a dropped range lowers High()
  // after its slot was used. Spare slots lie beyond RangeHigh.
  size_t rangeSlots = static_cast<size_t>(counter.MaxHigh() + 1);
  if (optimization == 2) rangeSlots = std::max(rangeSlots, static_cast<size_t>(counter.High() + 1 + 2));
  if (optimization != 2) rangeSlots = std::max<size_t>(rangeSlots, static_cast<size_t>(m.Rows));
  mesh.Ranges.assign(rangeSlots, TDrawRange{});
  mesh.Vertices.assign(static_cast<size_t>(count), TTerrainVertex{});

  const float bw = gen.BorderedWidth, bh = gen.BorderedHeight;
  const float n = std::max<uint8_t>(1, textureTiles);
  const float w = static_cast<float>(gen.Width) / n, h = static_cast<float>(gen.Height) / n;
  // The picking plane at 0.2015625 lies just under the lowest positive relief height, 0.215625.
  const float zw = -0.1f, zp = static_cast<float>(0.1 / 64 + 0.2);
  TTerrainVertex* v = mesh.Vertices.data();
  v[0] = PlaneVertex(-1, -1, zw, 0, 0);
  v[1] = PlaneVertex(bw, -1, zw, w, 0);
  v[2] = PlaneVertex(-1, bh, zw, 0, h);
  v[3] = PlaneVertex(bw, bh, zw, w, h);
  v[4] = PlaneVertex(0, 0, zp, 0, 0);
  v[5] = PlaneVertex(bw, 0, zp, pickUsedU, 0);
  v[6] = PlaneVertex(0, bh, zp, 0, pickUsedV);
  v[7] = PlaneVertex(bw, bh, zp, pickUsedU, pickUsedV);

  TStripSink writer(gen, normals, textureTiles, &mesh.Vertices, mesh.Ranges);
  RunRule(optimization, m, r, writer);
  mesh.RangeHigh = writer.High();
  return mesh;
}

bool BuildTerrainMesh(T3DPreview& p, const TMapGenerator& gen) {
  p.D3DDrawRanges.clear();
  p.D3DDrawRangeHigh = -1;
  // Must come before the mesh, which takes the picking plane's texture coordinates from the sizes
  // set here. The result is ignored, so the relief is still built when the picking texture is
  // refused.
  BuildPickTexture(p, gen);
  if (!p.D3DDevice) return false;
  try {
    const float size = static_cast<float>(std::max(1, p.D3DPickTextureSize));
    TTerrainMesh mesh = BuildTerrainVertices(gen, p.D3DVertexOptimization, p.D3DTextureTiles,
                                             static_cast<float>(p.D3DPickWidth) / size,
                                             static_cast<float>(p.D3DPickHeight) / size);
    const auto count = static_cast<int32_t>(mesh.Vertices.size());
    if (!p.D3DDevice->UploadVertices(std::move(mesh.Vertices))) {
      p.D3DVertexCount = 0;
      return false;
    }
    p.D3DVertexCount = count;
    // The ranges are stored only after the upload succeeded, so they never describe vertices the
    // device does not hold.
    p.D3DDrawRanges = std::move(mesh.Ranges);
    p.D3DDrawRangeHigh = mesh.RangeHigh;
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // The exception may have come before the upload, with the previous mesh still in the device; it
  // is dropped to match the emptied ranges.
  p.D3DDevice->ReleaseVertices();
  p.D3DVertexCount = 0;
  return false;
}

// The terrain mesh: vertex, range and primitive counts of the three
// builders, the planes, vertex positions and strip order, normals, and the
// failures of a mesh that does not fit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Preview3DFixtures.h"

namespace {

// Gathers what one mesh build left in the preview, so a single comparison checks vertices, draw
// ranges and the triangle total together.
struct TMeshCounts {
  int32_t Vertices, Ranges, Primitives;
  bool operator==(const TMeshCounts&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failed comparison prints as
// "921 / 228 / 456" instead of raw bytes.
void PrintTo(const TMeshCounts& c, std::ostream* os) {
  *os << c.Vertices << " / " << c.Ranges << " / " << c.Primitives;
}

// D3DDrawRangeHigh is the highest used index, not a count. With −1 the range count becomes 0 and
// the loop adds nothing.
TMeshCounts CountsOf(const T3DPreview& p) {
  TMeshCounts c{p.D3DVertexCount, p.D3DDrawRangeHigh + 1, 0};
  for (int32_t k = 0; k <= p.D3DDrawRangeHigh; ++k) c.Primitives += p.D3DDrawRanges[static_cast<size_t>(k)].PrimitiveCount;
  return c;
}

// One relief with its expected counts: None belongs to optimization level 0, Light to level 1,
// Normal to level 2. Height is asked per grid point (i, j), so at scale 2 the indices run in half
// cells.
struct TCountCase {
  std::string Relief;
  uint8_t Scale;
  std::function<int(int, int)> Height;
  TMeshCounts None, Light, Normal;
};

TEST(TerrainMesh, CountsOfTheThreeBuildersOnA112Map) {
  // The map plus its border is 114 cells wide, which gives 228 columns and 228 rows at scale 2. A
  // full row takes 2 * 228 = 456 vertices and 454 triangles. With the 8 plane vertices that makes
  // 8 + 228 * 456 = 103976 vertices, and 228 * 454 = 103512 triangles.
  const TMeshCounts none2{103976, 228, 103512};
  // Levels 1 and 2 count one vertex more than the planes and strips need: "all 0" at level 1 has
  // 228 strips of 4 vertices, so 9 + 912 = 921. At level 2 a map of water alone keeps just those 9
  // vertices and no range, while "all 20" needs 6 vertices per row, 9 + 228 * 6 = 1377. The
  // alternating relief lets no column be dropped, so both levels reach the full 9 + 103968.
  const std::vector<TCountCase> cases = {
      {"all 0", 2, [](int, int) { return 0; }, none2, {921, 228, 456}, {9, 0, 0}},
      {"all 20", 2, [](int, int) { return 20; }, none2, {921, 228, 456}, {1377, 228, 912}},
      {"30 at (50, 60)", 2, [](int i, int j) { return i == 50 && j == 60 ? 30 : 0; }, none2, {933, 228, 468},
       {21, 2, 8}},
      {"20 for i < 114", 2, [](int i, int) { return i < 114 ? 20 : 0; }, none2, {1833, 228, 1368},
       {1831, 228, 1366}},
      {"20/21 alternating", 2, [](int i, int j) { return 20 + (i + j) % 2; }, none2, {103977, 228, 103512},
       {103977, 228, 103512}},
      {"s = 1, all 0", 1, [](int, int) { return 0; }, {26000, 114, 25764}, {465, 114, 228}, {9, 0, 0}},
  };
  for (const TCountCase& c : cases) {
    auto gen = MakeReliefGenerator(112, 112, c.Scale, c.Height);
    const TMeshCounts expected[3] = {c.None, c.Light, c.Normal};
    for (uint8_t level = 0; level < 3; ++level) {
      // A new preview for each level, so no count can be left over from the level before.
      TRecordedPreview r;
      r.Preview.D3DVertexOptimization = level;
      ASSERT_TRUE(BuildTerrainMesh(r.Preview, *gen)) << c.Relief << " level " << int{level};
      EXPECT_EQ(CountsOf(r.Preview), expected[level]) << c.Relief << " level " << int{level};
      // The buffer handed to the device must be as long as the count the preview keeps.
      EXPECT_EQ(r.Record->Vertices.size(), static_cast<size_t>(r.Preview.D3DVertexCount));
      // Every range lies inside the buffer, past the planes.
      for (int32_t k = 0; k <= r.Preview.D3DDrawRangeHigh; ++k) {
        const TDrawRange& d = r.Preview.D3DDrawRanges[static_cast<size_t>(k)];
        EXPECT_GE(d.FirstVertex, kFirstMeshVertex);
        EXPECT_GT(d.PrimitiveCount, 0);
        // A strip of n triangles reads n + 2 vertices. At level 0 the last range meets the bound
        // exactly: 8 + 227 * 456 + 454 + 2 = 103976.
        EXPECT_LE(d.FirstVertex + d.PrimitiveCount + 2, r.Preview.D3DVertexCount);
      }
    }
  }
}

// The point (50, 60) is a corner of two mesh rows, 59 and 60, so level 2 must emit exactly two
// strips. Each covers the water column before the land, the land column and the water column after
// it.
TEST(TerrainMesh, SingleLandSampleStripRunsFromTheColumnBeforeToTheZeroColumnAfter) {
  auto gen = MakeReliefGenerator(112, 112, 2, [](int i, int j) { return i == 50 && j == 60 ? 30 : 0; });
  TRecordedPreview r;
  r.Preview.D3DVertexOptimization = 2;
  ASSERT_TRUE(BuildTerrainMesh(r.Preview, *gen));
  ASSERT_EQ(r.Preview.D3DDrawRangeHigh, 1);
  for (int k = 0; k < 2; ++k) {
    const TDrawRange& d = r.Preview.D3DDrawRanges[static_cast<size_t>(k)];
    // Three columns with two vertices each are 6 vertices, hence 4 triangles. The vertex indices
    // below rely on this.
    ASSERT_EQ(d.PrimitiveCount, 4);
    // Columns 49, 50, 51 of row 59 (first range) and row 60 (second).
    for (int col = 0; col < 3; ++col) {
      // Each column stores its point at j + 1 first and its point at j second. For k = 0 that is Y
      // = 60 / 2 = 30 and then 59 / 2 = 29.5, with X starting at 49 / 2 = 24.5.
      const TTerrainVertex& up = r.Record->Vertices[static_cast<size_t>(d.FirstVertex + 2 * col)];
      const TTerrainVertex& dn = r.Record->Vertices[static_cast<size_t>(d.FirstVertex + 2 * col + 1)];
      EXPECT_FLOAT_EQ(up.X, (49 + col) / 2.0f);
      EXPECT_FLOAT_EQ(up.Y, (60 + k) / 2.0f);
      EXPECT_FLOAT_EQ(dn.Y, (59 + k) / 2.0f);
    }
  }
}

TEST(TerrainMesh, PlanesPositionsAndStripOrder) {
  // Heights 0 and 1 at known points; N = 2, s = 2.
  auto gen = MakeReliefGenerator(112, 112, 2, [](int i, int j) { return i == 1 && j == 0 ? 1 : 0; });
  TRecordedPreview r;
  r.Preview.D3DTextureTiles = 2;
  ASSERT_TRUE(BuildTerrainMesh(r.Preview, *gen));
  const auto& v = r.Record->Vertices;
  // The picking plane uses only the filled part of its texture: 228 of 256 texels, so its
  // coordinates end at 0.890625 and not at 1.
  const float pu = 228.0f / 256.0f;
  // The picking plane lies at the height formula's value for 0.1, between water, which sinks to
  // −1, and height 1 at 0.2 + 1 / 64.
  const float zp = static_cast<float>(0.1 / 64 + 0.2);
  // Vertices 0 to 3 are the water plane and 4 to 7 the picking plane. The water texture coordinate
  // 56 is 112 / 2, since the coordinates shrink with the number of tiles N.
  const TTerrainVertex planes[8] = {
      {-1, -1, -0.1f, 0, 0, -1, 0, 0},     {114, -1, -0.1f, 0, 0, -1, 56, 0},
      {-1, 114, -0.1f, 0, 0, -1, 0, 56},   {114, 114, -0.1f, 0, 0, -1, 56, 56},
      {0, 0, zp, 0, 0, -1, 0, 0},          {114, 0, zp, 0, 0, -1, pu, 0},
      {0, 114, zp, 0, 0, -1, 0, pu},       {114, 114, zp, 0, 0, -1, pu, pu},
  };
  // These compare exactly, not within a tolerance, so the expected values must be formed in float
  // as the builder forms them.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(v[static_cast<size_t>(k)], planes[k]) << "plane vertex " << k;
  // Row 0: for each column first (i, 1), then (i, 0).
  EXPECT_FLOAT_EQ(v[8].X, 0.0f);
  EXPECT_FLOAT_EQ(v[8].Y, 0.5f);
  EXPECT_FLOAT_EQ(v[9].Y, 0.0f);
  EXPECT_FLOAT_EQ(v[9].Z, -1.0f);  // height 0 sinks below the water plane
  EXPECT_FLOAT_EQ(v[10].X, 0.5f);
  EXPECT_FLOAT_EQ(v[11].X, 0.5f);
  // Vertex 11 is the second vertex of column 1, the point (1, 0), which is the one raised point of
  // this relief.
  EXPECT_FLOAT_EQ(v[11].Z, 0.2f + 1.0f / 64.0f);  // height 1
  EXPECT_FLOAT_EQ(v[11].U, 0.25f);                // (i / s) / N
  // Row 0 starts right after the 8 plane vertices and uses 456 of them, so row 1 starts at 464.
  EXPECT_EQ(r.Preview.D3DDrawRanges[0], (TDrawRange{8, 2 * 228 - 2}));
  EXPECT_EQ(r.Preview.D3DDrawRanges[1], (TDrawRange{8 + 456, 2 * 228 - 2}));
}

TEST(TerrainMesh, TextureTilesChangeOnlyTheTextureCoordinates) {
  // The heights run from 0 to 39 and mix water with land, so a tile count that leaked into
  // positions or normals would show.
  auto gen = MakeReliefGenerator(112, 112, 2, [](int i, int j) { return (i * 7 + j * 3) % 40; });
  TRecordedPreview one, four;
  one.Preview.D3DTextureTiles = 1;
  four.Preview.D3DTextureTiles = 4;
  ASSERT_TRUE(BuildTerrainMesh(one.Preview, *gen));
  ASSERT_TRUE(BuildTerrainMesh(four.Preview, *gen));
  ASSERT_EQ(one.Record->Vertices.size(), four.Record->Vertices.size());
  for (size_t k = 0; k < one.Record->Vertices.size(); ++k) {
    TTerrainVertex a = one.Record->Vertices[k], b = four.Record->Vertices[k];
    if (k < 4 || k >= 8) {  // the picking plane keeps its coordinates
      EXPECT_FLOAT_EQ(a.U, 4 * b.U) << k;
      EXPECT_FLOAT_EQ(a.V, 4 * b.V) << k;
    }
    // With the texture coordinates cleared, the comparison below covers position and normal alone.
    a.U = b.U = a.V = b.V = 0;
    if (k >= 4 && k < 8) continue;
    EXPECT_EQ(a, b) << k;
  }
}

// Checks each component within 1e-4, because the builder's normals come out of float arithmetic.
void ExpectNormal(const TVector3& n, float x, float y, float z, const std::string& where) {
  EXPECT_NEAR(n.X, x, 1e-4) << where;
  EXPECT_NEAR(n.Y, y, 1e-4) << where;
  EXPECT_NEAR(n.Z, z, 1e-4) << where;
}

// The grid has one point more than cells times scale, border included: (5 + 2) * 1 + 1 = 8 columns
// and (3 + 2) * 1 + 1 = 6 rows. On both reliefs every normal is equal, so the border points can be
// checked with the inner ones.
TEST(TerrainNormals, FlatGroundAndARampAlongX) {
  auto flat = MakeReliefGenerator(5, 3, 1, [](int, int) { return 20; });
  const TNormalGrid f = BuildTerrainNormals(*flat);
  ASSERT_EQ(f.Columns, 8);
  ASSERT_EQ(f.Rows, 6);
  for (int i = 0; i < f.Columns; ++i)
    for (int j = 0; j < f.Rows; ++j) ExpectNormal(f.At(i, j), 0, 0, -1, "flat " + std::to_string(i) + "," + std::to_string(j));
  // 16 per step along x: one unit of height per unit of x after the division by 16.
  auto ramp = MakeReliefGenerator(5, 3, 1, [](int i, int) { return 16 * i; });
  // Slope 1 gives the direction (1, 0, −1), which has length √2, hence the components 0.7071. The
  // highest value is 16 * 7 = 112, still below 128, where a signed byte would turn negative.
  const TNormalGrid r = BuildTerrainNormals(*ramp);
  for (int i = 0; i < r.Columns; ++i)
    for (int j = 0; j < r.Rows; ++j)
      ExpectNormal(r.At(i, j), 0.70710678f, 0, -0.70710678f, "ramp " + std::to_string(i) + "," + std::to_string(j));
}

TEST(TerrainNormals, BorderCopiesOnAMapWiderThanHigh) {
  // W != H, s = 2, a relief whose inner normals all differ.
  auto gen = MakeReliefGenerator(6, 2, 2, [](int i, int j) { return (i * i * 5 + j * 11 + i * j * 3) % 60; });
  const TNormalGrid n = BuildTerrainNormals(*gen);
  const int last_i = 8 * 2, last_j = 4 * 2;
  ASSERT_EQ(n.Columns, last_i + 1);
  ASSERT_EQ(n.Rows, last_j + 1);
  // An inner point is the mean of its three face normals.
  auto P = [&](int i, int j) {
    // Heights are read as signed bytes and divided by 16. At (3, 2) the relief is (45 + 22 + 18) %
    // 60 = 25, so z is 1.5625.
    return TVector3{static_cast<float>(i), static_cast<float>(j), static_cast<int8_t>(gen->ReliefGrid.At(i, j)) / 16.0f};
  };
  const int i = 3, j = 2;
  // All three triangles have P(i, j) as a corner, and the neighbours they use lie one step away.
  // That is why border points need the copies checked below.
  const TVector3 expected = MeanFaceNormal(FaceNormal(P(i - 1, j - 1), P(i - 1, j), P(i, j)),
                                           FaceNormal(P(i - 1, j), P(i, j + 1), P(i, j)),
                                           FaceNormal(P(i, j), P(i, j + 1), P(i + 1, j)));
  ExpectNormal(n.At(i, j), expected.X, expected.Y, expected.Z, "inner");
  // Rows first, then columns: the last row from the one before it, the last column from the one before it.
  for (int x = 1; x < last_i; ++x) {
    EXPECT_EQ(n.At(x, 0), n.At(x, 1)) << x;
    EXPECT_EQ(n.At(x, last_j), n.At(x, last_j - 1)) << x;
  }
  // This loop takes in the corners: (0, 0) must equal (1, 0), which the loop above found equal to
  // (1, 1).
  for (int y = 0; y <= last_j; ++y) {
    EXPECT_EQ(n.At(0, y), n.At(1, y)) << y;
    EXPECT_EQ(n.At(last_i, y), n.At(last_i - 1, y)) << y;
  }
  // Guards the equalities above, which a grid of one repeated normal would also meet.
  EXPECT_NE(n.At(last_i - 1, last_j - 1), n.At(last_i - 2, last_j - 2));
}

TEST(TerrainNormals, FaceNormalsOfLengthZeroStayZero) {
  const TVector3 a{1, 2, 3};
  // Three equal points span no area. Dividing by the zero length would give NaN, which compares
  // unequal even to itself.
  EXPECT_EQ(FaceNormal(a, a, a), TVector3{});
  EXPECT_EQ(MeanFaceNormal(TVector3{1, 0, 0}, TVector3{-1, 0, 0}, TVector3{}), TVector3{});
  // The three normals add up to (1, 0, −2), of length √5, so the result has length 1 only if the
  // mean is normalized again.
  const TVector3 m = MeanFaceNormal(TVector3{0, 0, -1}, TVector3{0, 0, -1}, TVector3{1, 0, 0});
  EXPECT_NEAR(std::sqrt(m.X * m.X + m.Y * m.Y + m.Z * m.Z), 1.0f, 1e-6);
}

TEST(TerrainMesh, ReadsTheReliefOnlyInsideItsSize) {
  // A scale whose grid was never drawn: the relief is smaller than the mesh.
  auto gen = MakeReliefGenerator(112, 112, 1, [](int, int) { return 20; });
  // The relief was made for 114 cells at scale 1, while the mesh now walks 114 * 4 = 456 points
  // each way.
  gen->SketchScale = 4;
  for (uint8_t level = 0; level < 3; ++level) {
    TRecordedPreview r;
    r.Preview.D3DVertexOptimization = level;
    ASSERT_TRUE(BuildTerrainMesh(r.Preview, *gen));
    // Past the drawn grid every point is water.
    EXPECT_FLOAT_EQ(r.Record->Vertices.back().Z, level == 0 ? -1.0f : 0.0f);
  }
  // With no relief at all every point reads as water, so level 2 succeeds without a single strip.
  gen->ReliefGrid.Release();
  TRecordedPreview empty;
  empty.Preview.D3DVertexOptimization = 2;
  ASSERT_TRUE(BuildTerrainMesh(empty.Preview, *gen));
  EXPECT_EQ(empty.Preview.D3DDrawRangeHigh, -1);
}

TEST(TerrainMesh, MemoryFailuresGiveNoMeshAndNoRanges) {
  auto gen = MakeReliefGenerator(112, 112, 2, [](int, int) { return 20; });
  struct TCase {
    const char* Name;
    std::function<void(TRecorded3DCalls&)> Arrange;
  };
  const TCase cases[] = {
      {"device out of memory", [](TRecorded3DCalls& r) { r.RefuseVertices = true; }},
      {"std::bad_alloc", [](TRecorded3DCalls& r) { r.ThrowOnVertices = true; }},
  };
  for (const TCase& c : cases) {
    TRecordedPreview r;
    // A good mesh comes first, so the failing build must also remove what was already there.
    ASSERT_TRUE(BuildTerrainMesh(r.Preview, *gen));
    c.Arrange(*r.Record);
    EXPECT_FALSE(BuildTerrainMesh(r.Preview, *gen)) << c.Name;
    EXPECT_EQ(r.Preview.D3DDrawRangeHigh, -1) << c.Name;
    EXPECT_FALSE(r.Record->HasVertices) << c.Name;
    // Rendering still records a frame after the failure, and it must not draw ranges of the lost
    // buffer.
    Render3D(r.Preview);
    ASSERT_FALSE(r.Record->Frames.empty());
    EXPECT_TRUE(r.Record->Frames.back().Ranges.empty()) << c.Name;
  }
  // A grid whose point count no counter holds fails before it allocates.
  gen->BorderedWidth = gen->BorderedHeight = 60000;
  gen->SketchScale = 16;
  TRecordedPreview huge;
  EXPECT_FALSE(BuildTerrainMesh(huge.Preview, *gen));
  EXPECT_EQ(huge.Preview.D3DDrawRangeHigh, -1);
  EXPECT_EQ(huge.Record->Count("UploadVertices"), 0);
}

TEST(TerrainMesh, AReleasedVertexBufferTakesItsRangesWithIt) {
  auto gen = MakeReliefGenerator(112, 112, 2, [](int, int) { return 20; });
  TRecordedPreview r;
  ASSERT_TRUE(BuildTerrainMesh(r.Preview, *gen));
  EXPECT_TRUE(ReleaseVertexBuffer3D(r.Preview));
  EXPECT_EQ(r.Preview.D3DDrawRangeHigh, -1);
  // The result tells whether there was a buffer to release, so the second call returns false.
  EXPECT_FALSE(ReleaseVertexBuffer3D(r.Preview));
  Render3D(r.Preview);
  ASSERT_EQ(r.Record->Frames.size(), 1u);
  EXPECT_TRUE(r.Record->Frames[0].Ranges.empty());
}

}  // namespace

// DrawTemplate: the frame of one drawing and the template kinds 0 to 14.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "generator/QKvoGMapGenerator.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"

// Draws one template onto the sketch grid and finishes it for the later stages. DrawTemplate
// clears the grids with StartDrawing, lets DrawKinds run the one function that fits the template
// kind, roughens the beaches, and then applies hand strokes, mirror, coarsening, negation and
// relief in that order. A TDrawing carries the scale, the sizes and the error text through these
// steps. Kinds based on blobs, balls or stripes read tables in the generator that must have been
// filled before. Blob centres are in map cells, while stamps and grid indexes are in subcells, s
// to a cell.
const char* const kDiagonalMirrorMessage =
    "Diagonal mirror can be used only on square maps\r\n"
    "Диагональная симметрия актуальна только для квадратных карт";

namespace {

constexpr float kTwoPi = static_cast<float>(2 * M_PI);
constexpr int64_t kSaveCellsOffset = 224;

// The scale is a divisor in DrawSpiral and sets the grid size that DrawBackup divides by, so 0
// must not get through.
uint8_t ScaleOf(uint8_t scale) { return scale == 0 ? 1 : scale; }

// The division is done in float, so 90 gives a quarter of a full turn instead of 0.
float DegreesToRadians(int32_t degrees) { return static_cast<float>(degrees) / 360.0f * kTwoPi; }

// The point at angle phi and distance d from (cx, cy): the sine gives x.
TGridPoint PointAt(float phi, double d, int32_t cx, int32_t cy) {
  // Angle 0 points along positive y. The offset is cut towards zero before the centre is added, so
  // opposite points stay symmetric around it.
  return MakePoint(static_cast<int32_t>(std::sin(static_cast<double>(phi)) * d) + cx,
                   static_cast<int32_t>(std::cos(static_cast<double>(phi)) * d) + cy);
}

// Count of usable entries when a loop runs 0 .. last over a table.
int32_t LastIndex(int32_t last, size_t tableSize) {
  // The result is an index, not a count. An empty table gives -1, so a loop from 0 does not run; a
  // last of 12 with 10 entries gives 9.
  return std::min<int32_t>(last, static_cast<int32_t>(tableSize) - 1);
}

// Lives for one DrawTemplate call, which fills it as an aggregate, so the order of the fields has
// to match the initialiser there. The references tie it to the generator and its active settings.
struct TDrawing {
  TMapGenerator& gen;
  const TGeneratorSettings& set;
  uint8_t s;
  int32_t n, m;  // largest subcell indexes
  int32_t w, h;  // map size in cells
  // Set by DrawSaveFile alone and handed back by DrawTemplate; empty means no error.
  std::string error;

  // The kind's own steps plus those of the non-flat beach pass.
  void Total(int32_t kindTotal) { gen.TemplateProgressTotal = kindTotal + BeachSteps(); }
  // NonFlatBeachPass takes one step for each column from 1 to n - 1, and the condition here must
  // stay the same as its own test.
  int32_t BeachSteps() const { return (gen.DrawnNonFlatBeach && s > 8) ? n - 1 : 0; }
  void Step() { TemplateProgress(gen); }
  // MakeBrush(b) and the brush radius b * s that goes with it.
  uint8_t Brush(uint8_t multiple) {
    MakeBrush(gen, multiple, 0);
    // DrawBlob takes the radius as a byte, hence the limit: a multiple of 4 at scale 64 would be
    // 256 and becomes 255.
    return static_cast<uint8_t>(std::min(255, multiple * s));
  }
  void Blob(const TBlobOutline& blob, int32_t size, bool water, uint8_t brush) {
    DrawBlob(gen, blob, static_cast<uint16_t>(std::clamp(size, 0, 65535)), water, s, brush);
  }
  void Set(int32_t x, int32_t y, uint8_t code) {
    // Writes outside the grid are dropped, so callers may let squares run over the edge.
    if (gen.SketchGrid.Inside(x, y)) gen.SketchGrid.At(x, y) = code;
  }
};

void StartDrawing(TMapGenerator& gen, uint8_t s, IProgress* progress) {
  const TGeneratorSettings& set = gen.ActiveSettings();
  // MakeBrush multiplies by SketchScale, so this has to be set before any kind makes its brush.
  gen.SketchScale = s;
  gen.TemplateKind = set.TemplateKind;
  gen.Settings.HandBack.SaveBackupEnabled = set.TemplateKind != 2;
  gen.Settings.HandBack.MirrorResetToOff = false;
  gen.DrawnNonFlatBeach = gen.ActiveOptions().NonFlatBeach;
  // Cleared for every drawing, so a path from an earlier save game does not stay when another kind
  // is drawn or the read fails.
  gen.SaveFilePath.clear();
  gen.StripeCount = set.StripesCount;
  gen.StripeLength = set.StripesLength;
  gen.PreviewBitmap.reset();
  // The grids get one column and one row more than n and m, because the loops run up to n and m
  // inclusive.
  const int32_t n = gen.BorderedWidth * s, m = gen.BorderedHeight * s;
  gen.ReliefGrid.Reset(n + 1, m + 1, 0);
  // Everything starts as water. Most kinds add land to it, and a kind that draws nothing leaves an
  // empty sea.
  gen.SketchGrid.Reset(n + 1, m + 1, kSketchWater);
  gen.TemplateProgressControl = progress;
  gen.TemplateProgressCounter = 0;
  gen.TemplateProgressTotal = 0;
}

// ---- kinds without shape tables ---------------------------------------------

void DrawPentagram(TDrawing& d) {
  TMapGenerator& gen = d.gen;
  const int32_t line = d.set.PentagramLine * d.s;
  gen.PentagramLineWidth = line;
  // DrawBrushLine takes the radius as a byte, so the line width is limited to 255 subcells.
  const auto radius = static_cast<uint8_t>(std::clamp(line, 0, 255));
  MakeBrush(gen, 0, radius);
  // The tips stay 5 cells short of half the map width.
  auto r = static_cast<float>((d.w / 2 - 5) * d.s);
  const int32_t cx = (d.w * d.s) / 2, cy = (d.h * d.s) / 2;
  TGridPoint p[5];
  for (int k = 0; k < 5; ++k) p[k] = PointAt(static_cast<float>(k) * kTwoPi / 5.0f, r, cx, cy);
  // Each corner is joined to the next but one, which gives the star; joining neighbours would give
  // a plain pentagon.
  const int lines[5][2] = {{0, 2}, {1, 3}, {2, 4}, {3, 0}, {4, 1}};
  for (const auto& l : lines) DrawBrushLine(gen, p[l[0]], p[l[1]], radius);
  r += 1;
  d.Total(720);
  // Half-degree steps draw the circle around the star; 720 of them make the full turn, and the
  // last stamp falls on the first.
  for (int k = 0; k <= 720; ++k) {
    const auto phi = static_cast<float>(k * M_PI / 360.0);
    StampBrush(gen, PointAt(phi, r, cx, cy), radius, false, d.s, false);
    d.Step();
  }
}

// The 112 x 112 resource bytes of a save game, read from byte 224.
std::string ReadSaveCells(const std::string& path, std::vector<uint8_t>& cells) {
  if (path.empty() || !FileExists(path)) return Msg(TMsg::SaveFileNotFound, {path});
  // 224 bytes before the cells plus 112 x 112 = 12544 cells make 12768 bytes as the shortest
  // usable file.
  const int64_t needed = kSaveCellsOffset + kMapCells;
  const int64_t size = FileSize(path);
  if (size < needed)
    return Msg(TMsg::SaveFileTooShortBytes, {path, std::max<int64_t>(size, 0), needed});
  std::ifstream in(path, std::ios::binary);
  cells.assign(kMapCells, 0);
  in.seekg(kSaveCellsOffset);
  in.read(reinterpret_cast<char*>(cells.data()), kMapCells);
  // The size check alone is not enough, because the file may fail to open or to read; the count
  // confirms that every cell arrived.
  if (!in || in.gcount() != kMapCells) return Msg(TMsg::SaveFileUnreadable, {path});
  return "";
}

void DrawSaveFile(TDrawing& d) {
  TMapGenerator& gen = d.gen;
  const std::string& path = d.set.SaveFilePath;
  std::vector<uint8_t> cells;
  // An error leaves the sketch as water and SaveFilePath empty. DrawTemplate still goes through
  // its other steps and returns the text at the end.
  d.error = ReadSaveCells(path, cells);
  if (!d.error.empty()) return;
  gen.SaveFilePath = path;  // only a save game that could be read is the template's source
  d.Total(111);
  for (int32_t y = 0; y < kMapSize; ++y) {
    for (int32_t x = 0; x < kMapSize; ++x) {
      const uint8_t b = cells[static_cast<size_t>(y) * kMapSize + x];
      // Only values 2 and 4 have a class of their own; every other resource value counts as land.
      const uint8_t v = b == 2 ? kSketchWater : b == 4 ? kSketchShore : kSketchLand;
      // Each cell is drawn 2 subcells too large and the cells after it overwrite the excess, so
      // the overlap survives only along the last column and row. The + 1 skips the border cell.
      for (int32_t i = 0; i < d.s + 2; ++i)
        for (int32_t j = 0; j < d.s + 2; ++j) d.Set(d.s * (x + 1) + i, d.s * (y + 1) + j, v);
    }
    d.Step();
  }
}

void DrawBackup(TDrawing& d) {
  TMapGenerator& gen = d.gen;
  const TGeneratorGrid& backup = gen.BackupGrid;
  // Without a usable backup the sketch stays all water and no error is set.
  if (gen.BackupWidth < 1 || gen.BackupHeight < 1 || backup.Columns == 0 || backup.Rows == 0) return;
  const float fx = static_cast<float>(gen.BackupWidth) / static_cast<float>(d.n);
  const float fy = static_cast<float>(gen.BackupHeight) / static_cast<float>(d.m);
  d.Total(d.n);
  for (int32_t x = 0; x <= d.n; ++x) {
    // Takes the backup subcell at the same relative place. With BackupWidth 228 and n = 114 the
    // factor is 2, so x = 10 reads column 20. At x = n the product can reach the end of the
    // backup, hence the limit.
    const int32_t bx = std::min(static_cast<int32_t>(static_cast<float>(x) * fx), backup.Columns - 1);
    for (int32_t y = 0; y <= d.m; ++y) {
      const int32_t by = std::min(static_cast<int32_t>(static_cast<float>(y) * fy), backup.Rows - 1);
      gen.SketchGrid.At(x, y) = backup.At(bx, by);
    }
    d.Step();
  }
}

// Four land squares of k + 1 subcells, a tenth of the grid in from each corner.
void CornerSquares(TDrawing& d, int32_t size) {
  const int32_t k = size * d.s;
  const int32_t fx = (d.gen.BorderedWidth * d.s) / 10, fy = (d.gen.BorderedHeight * d.s) / 10;
  // Both ends are included, so a size of 0 still sets one subcell at each corner.
  for (int32_t i = 0; i <= k; ++i)
    for (int32_t j = 0; j <= k; ++j) {
      d.Set(fx + i, fy + j, kSketchLand);
      d.Set(d.n - i - fx, d.m - j - fy, kSketchLand);
      d.Set(fx + i, d.m - j - fy, kSketchLand);
      d.Set(d.n - i - fx, fy + j, kSketchLand);
    }
}

void DrawSpiral(TDrawing& d) {
  TMapGenerator& gen = d.gen;
  const int32_t width = d.set.SpiralWidth * d.s, step = d.set.SpiralStep * d.s;
  gen.SpiralWidth = width;
  gen.SpiralStep = step;
  gen.SpiralStartAngle = d.set.SpiralRotation;
  gen.SpiralCornerSize = d.set.SpiralCorner;
  MakeBrush(gen, static_cast<uint8_t>(width / d.s), 0);
  const auto radius = static_cast<uint16_t>((width / d.s) * d.s);
  const int32_t h = (gen.BorderedWidth * d.s) / 2;
  // The radius grows by a 200th of the step per degree. A SpiralStep of 10 at scale 1 gives 0.05
  // per degree, or 18 subcells per turn.
  const float increment = static_cast<float>(step) / 200.0f;
  // The walk runs twice: first without drawing, to count the steps for the progress total, then
  // with the stamps. Sharing one loop keeps both counts equal. It ends once a positive step has
  // carried r beyond h.
  auto walk = [&](bool draw) {
    int32_t a = d.set.SpiralRotation, count = 0;
    float r = 0;
    do {
      a += 1;
      if (a > 360) a -= 360;
      r += increment;
      ++count;
      if (draw) {
        const auto phi = static_cast<float>(a * M_PI / 180.0);
        StampBrush(gen, PointAt(phi, r, h, h), radius, false, d.s, false);
        d.Step();
      }
    } while (!(r > static_cast<float>(h)));
    return count;
  };
  d.Total(walk(false));
  walk(true);
  CornerSquares(d, gen.SpiralCornerSize);
}

void DrawSwamp(TDrawing& d) {
  TMapGenerator& gen = d.gen;
  const int32_t v = d.set.SwampWater;
  gen.SwampWaterLevel = v;
  gen.SwampStartSize = d.set.SwampStartSize;
  d.Total((d.n - 1) / 2);
  for (int32_t i = 0; i <= (d.n - 1) / 2; ++i) {
    for (int32_t j = 0; j <= (d.m - 1) / 2; ++j) {
      const int32_t r = TableRandom(gen, 10);
      // The water level is compared with one draw per 2 x 2 block. At level 4 the draws 0 to 3
      // give water, 4 gives shore and higher ones land.
      const uint8_t code = v > r ? kSketchWater : v < r ? kSketchLand : kSketchShore;
      for (int a = 0; a <= 1; ++a)
        for (int b = 0; b <= 1; ++b) d.Set(2 * i + a, 2 * j + b, code);
    }
    d.Step();
  }
  // The start squares come after the noise, which would otherwise overwrite them.
  CornerSquares(d, gen.SwampStartSize);
  // Turning the flag off keeps NonFlatBeachPass away from this sketch.
  gen.DrawnNonFlatBeach = 0;
}

void DrawChess(TDrawing& d) {
  TMapGenerator& gen = d.gen;
  // A cell size below 1 would break the divisions further down.
  const int32_t c = std::max(1, d.set.ChessCellSize);
  gen.ChessCellSize = c;
  const int32_t cs = c * d.s;
  const int32_t nx = static_cast<int32_t>(static_cast<double>(d.n) / c) / 2;
  const int32_t ny = static_cast<int32_t>(static_cast<double>(d.m) / c) / 2;
  const int32_t hx = d.n / 2, hy = d.m / 2;
  // The board grows outwards from the centre, and FillSquare clips what runs over the edge.
  auto square = [&](int32_t x, int32_t y) {
    FillSquare(gen, MakePoint(x, y), static_cast<uint16_t>(std::min(cs, 65535)), false, d.s);
  };
  for (int pass = 1; pass <= 2; ++pass) {
    // Pass 1 fills two opposite quarters and pass 2 the other two with the colours swapped. In
    // pass 1 the square at i = 0, j = 0 is land, in pass 2 it is left as water, so the pattern
    // goes on across the centre lines.
    bool t = pass == 2;
    for (int32_t i = 0; i <= nx; ++i) {
      t = !t;
      bool u = t;
      for (int32_t j = 0; j <= ny; ++j) {
        u = !u;
        if (u) continue;
        if (pass == 1) {
          square(hx + cs * i, hy + cs * j);
          square(hx - cs - cs * i, hy - cs - cs * j);
        } else {
          square(hx - cs - cs * i, hy + cs * j);
          square(hx + cs * i, hy - cs - cs * j);
        }
      }
    }
  }
}

// ---- kinds with shape tables ---------------------------------------------------

void DrawWheel(TDrawing& d) {
  TMapGenerator& gen = d.gen;
  if (gen.WheelBlobs.empty()) return;
  gen.WheelCentreSize = d.set.WheelCentreSize;
  gen.WheelStartCount = d.set.WheelStartCount;
  gen.WheelStartSize = d.set.WheelStartSize;
  gen.WheelConnectorSize = d.set.WheelConnectorSize;
  gen.WheelRotation = DegreesToRadians(d.set.WheelRotation);
  // Entry 0 is the hub, so one entry fewer is left for start islands.
  const int32_t count = std::min<int32_t>(gen.WheelStartCount, static_cast<int32_t>(gen.WheelBlobs.size()) - 1);
  const uint8_t brush = d.Brush(gen.DrawnNonFlatBeach ? 1 : 2);
  const int32_t cx = d.w / 2, cy = d.h / 2;
  // This is the table entry itself, and the connectors below move it. That does no harm, as the
  // hub position is set anew on every drawing.
  TBlobOutline& centre = gen.WheelBlobs[0];
  centre.CentreX = cx;
  centre.CentreY = cy;
  d.Blob(centre, gen.WheelCentreSize, false, brush);
  d.Total(count - 1);
  for (int32_t i = 0; i < count; ++i) {
    d.Step();
    const float phi = kTwoPi / static_cast<float>(gen.WheelStartCount) * static_cast<float>(i) + gen.WheelRotation;
    TBlobOutline& start = gen.WheelBlobs[static_cast<size_t>(i + 1)];
    start.CentreX = static_cast<int32_t>(std::sin(static_cast<double>(phi)) * (d.w / 2 - 5)) + cx;
    start.CentreY = static_cast<int32_t>(std::cos(static_cast<double>(phi)) * (d.h / 2 - 5)) + cy;
    d.Blob(start, gen.WheelStartSize, false, brush);
    // The connector is the hub blob drawn small every 2 cells along the ray. With w = 112, j runs
    // to 28 and the ray is 56 cells long.
    for (int32_t j = 0; j <= d.w / 4; ++j) {
      TGridPoint p = PointAt(phi, 2.0 * j, cx, cy);
      centre.CentreX = p.X;
      centre.CentreY = p.Y;
      d.Blob(centre, gen.WheelConnectorSize, false, brush);
    }
  }
}

void DrawIronCross(TDrawing& d) {
  TMapGenerator& gen = d.gen;
  if (gen.CrossBlobs.size() < 4) return;
  gen.CrossWidth = d.set.IronCrossWidth;
  const int32_t c = d.set.IronCrossSize;
  const uint8_t brush = d.Brush(gen.DrawnNonFlatBeach ? 1 : 2);
  d.Total(c + 7);
  // The arms start at entry 4 and lie in groups of four from the centre outwards. A size of 6
  // draws entries 4 to 9: four at the centre, then the first step to the lower x and to the lower
  // y.
  for (int32_t i = 4; i <= LastIndex(c + 3, gen.CrossBlobs.size()); ++i) {
    d.Blob(gen.CrossBlobs[static_cast<size_t>(i)], gen.CrossWidth, false, brush);
    d.Step();
  }
  gen.CrossCornerSize = d.set.IronCrossCorner;
  for (size_t i = 0; i < 4; ++i) {
    d.Blob(gen.CrossBlobs[i], gen.CrossCornerSize, false, brush);
    d.Step();
  }
}

void DrawBlobList(TDrawing& d, const std::vector<TBlobOutline>& blobs, int32_t last, int32_t size, bool water,
                  uint8_t brush) {
  // last is inclusive: a value of 3 draws four blobs if the table has them.
  for (int32_t i = 0; i <= LastIndex(last, blobs.size()); ++i) {
    d.Blob(blobs[static_cast<size_t>(i)], size, water, brush);
    d.Step();
  }
}

void DrawIslandsAndLakes(TDrawing& d) {
  TMapGenerator& gen = d.gen;
  gen.IsLakesIslandSize = d.set.IslandsLakesIslandSize;
  gen.IsLakesIslandCount = d.set.IslandsLakesIslandCount;
  gen.IsLakesLakeSize = d.set.IslandsLakesLakeSize;
  gen.IsLakesLakeCount = d.set.IslandsLakesLakeCount;
  const uint8_t brush = d.Brush(gen.DrawnNonFlatBeach ? 2 : 3);
  d.Total(gen.IsLakesIslandCount + gen.IsLakesLakeCount);
  // Islands go first, so that the lakes can cut into them.
  DrawBlobList(d, gen.IsLakesIslandBlobs, gen.IsLakesIslandCount, gen.IsLakesIslandSize, false, brush);
  DrawBlobList(d, gen.IsLakesLakeBlobs, gen.IsLakesLakeCount, gen.IsLakesLakeSize, true, brush);
}

void DrawMiddleSea(TDrawing& d) {
  TMapGenerator& gen = d.gen;
  std::fill(gen.SketchGrid.Cells.begin(), gen.SketchGrid.Cells.end(), kSketchLand);
  gen.LakeSize = d.set.LakeSize;
  gen.LakeRoundness = static_cast<float>(d.set.LakeRoundness);
  const float k = gen.LakeRoundness / 40.0f;
  // Works on a copy; smoothing the table entry itself would add up from one drawing to the next.
  TBlobOutline sea = gen.LakeBlob;
  for (auto& r : sea.Radius)
    r = static_cast<uint8_t>(std::clamp(static_cast<int32_t>((r + 100 * k) / (k + 1)), 0, 255));
  const uint8_t brush = d.Brush(gen.DrawnNonFlatBeach ? 2 : 4);
  d.Blob(sea, gen.LakeSize, true, brush);
}

void DrawIslands(TDrawing& d) {
  TMapGenerator& gen = d.gen;
  gen.IslandSize = d.set.IslandsSize;
  gen.IslandCount = d.set.IslandsCount;
  const uint8_t brush = d.Brush(gen.DrawnNonFlatBeach ? 2 : 3);
  d.Total(gen.IslandCount);
  DrawBlobList(d, gen.IslandBlobs, gen.IslandCount, gen.IslandSize, false, brush);
}

void DrawBilliards(TDrawing& d) {
  TMapGenerator& gen = d.gen;
  // Cleared before Total is called, so the beach steps are neither counted nor run and the balls
  // keep smooth edges.
  gen.DrawnNonFlatBeach = 0;
  const int32_t r = d.set.BilliardsBallSize * d.s;
  gen.BallRadius = r;
  gen.BallSize = static_cast<uint16_t>(r);
  gen.BallCount = d.set.BilliardsBallCount;
  const auto radius = static_cast<uint16_t>(std::clamp(r, 0, 65535));
  MakeBrush(gen, 0, radius);
  d.Total(gen.BallCount);
  for (int32_t i = 0; i <= LastIndex(gen.BallCount, gen.BallPoints.size()); ++i) {
    const TGridPoint& ball = gen.BallPoints[static_cast<size_t>(i)];
    // Table points are at least 10 units apart and a unit is a fifth of the ball radius, so the
    // centres end up about two radii apart and neighbours hardly touch.
    const int32_t x = static_cast<int32_t>(static_cast<double>(ball.X) * r / 5) + d.n / 2;
    const int32_t y = static_cast<int32_t>(static_cast<double>(ball.Y) * r / 5) + d.m / 2;
    // A ball that would cross the edge is left out as a whole instead of being cut.
    if (r <= x && x <= d.n - r && r <= y && y <= d.m - r) StampBrush(gen, MakePoint(x, y), radius, false, d.s, false);
    d.Step();
  }
}

void DrawStripes(TDrawing& d) {
  TMapGenerator& gen = d.gen;
  const int32_t w = d.set.StripesWidth;
  gen.StripeWidth = w;
  const auto radius = static_cast<uint16_t>(std::clamp(w * d.s, 0, 65535));
  MakeBrush(gen, 0, radius);
  const int32_t lastStripe = LastIndex(gen.StripeCount, gen.Stripes.size());
  d.Total(2 * gen.StripeCount);
  auto scaled = [&](TGridPoint p) { return MakePoint(p.X * d.s, p.Y * d.s); };
  for (int32_t i = 0; i <= lastStripe; ++i) {
    const tstripes& stripe = gen.Stripes[static_cast<size_t>(i)];
    for (int32_t k = 0; k <= LastIndex(gen.StripeLength, stripe.Steps.size()); ++k)
      StampBrush(gen, scaled(stripe.Steps[static_cast<size_t>(k)].Point), radius, false, d.s, false);
    d.Step();
  }
  // The side points get a second round of their own, because mixing two radii would make
  // StampBrush rebuild the brush at every change. This radius is 6 subcells at any scale.
  MakeBrush(gen, 0, 6);
  for (int32_t i = 0; i <= lastStripe; ++i) {
    const tstripes& stripe = gen.Stripes[static_cast<size_t>(i)];
    for (int32_t k = 0; k <= LastIndex(gen.StripeLength, stripe.Steps.size()); ++k) {
      const auto& sides = stripe.Steps[static_cast<size_t>(k)].Sides;
      for (int32_t side = 0; side < static_cast<int32_t>(sides.size()) && side <= w; ++side)
        StampBrush(gen, scaled(sides[static_cast<size_t>(side)]), 6, false, d.s, false);
    }
    d.Step();
  }
}

void MoveBlob(TBlobOutline& blob, float phi, double distance, int32_t cx, int32_t cy) {
  TGridPoint p = PointAt(phi, distance, cx, cy);
  blob.CentreX = p.X;
  blob.CentreY = p.Y;
}

void DrawArchipelago(TDrawing& d) {
  TMapGenerator& gen = d.gen;
  // The highest entries used below are 10 + 39 = 49 for land and 8 for water, given the clamps on
  // the two counts.
  if (gen.ArchipelagoBlobs.size() < 50 || gen.ArchipelagoWaterBlobs.size() < 30) return;
  gen.ArchipelagoSize = d.set.ArchipelagoSize;
  gen.ArchipelagoStartCount = std::clamp(d.set.ArchipelagoStartCount, 0, 9);
  gen.ArchipelagoStartSize = d.set.ArchipelagoStartSize;
  gen.ArchipelagoWater = d.set.ArchipelagoWater;
  gen.ArchipelagoRotation = DegreesToRadians(d.set.ArchipelagoRotation);
  gen.ArchipelagoSideCount = std::clamp(d.set.ArchipelagoSideCount, 0, 39);
  gen.ArchipelagoSideSize = d.set.ArchipelagoSideSize;
  gen.ArchipelagoSideRotation = DegreesToRadians(d.set.ArchipelagoSideRotation);
  const int32_t size = gen.ArchipelagoSize, n = gen.ArchipelagoStartCount, m = gen.ArchipelagoSideCount;
  const float rho = gen.ArchipelagoRotation, sigma = gen.ArchipelagoSideRotation;
  const int32_t cx = d.w / 2, cy = d.h / 2;
  d.Total(2 * n + 28 + m);

  uint8_t brush = d.Brush(gen.DrawnNonFlatBeach ? 2 : 4);
  // Land and water overwrite each other, so the order shapes the result: the main island, bays cut
  // into it, a ring of water around it, and then the start and side islands on top.
  d.Blob(gen.ArchipelagoBlobs[0], static_cast<int32_t>(size * 1.3), false, brush);

  brush = d.Brush(1);
  for (int32_t i = 0; i < n; ++i) {
    TBlobOutline& bay = gen.ArchipelagoWaterBlobs[static_cast<size_t>(i)];
    MoveBlob(bay, kTwoPi / static_cast<float>(n) * static_cast<float>(i) + rho, size / 1.7 - 5, cx, cy);
    d.Blob(bay, gen.ArchipelagoWater, true, brush);
    d.Step();
  }
  size_t cursor = 1;
  // A ring of small water blobs, one every 12 degrees. k = 30 comes back to the angle of k = 0,
  // but with outline 4 instead of 1.
  for (int32_t k = 0; k <= 30; ++k) {
    TBlobOutline& ring = gen.ArchipelagoWaterBlobs[cursor];
    MoveBlob(ring, DegreesToRadians(k * 12) + rho, 1.2 * size - 5, cx, cy);
    d.Blob(ring, 10, true, brush);
    d.Step();
    // The outlines are used in turn from 0 to 8, starting at 1.
    cursor = cursor >= 8 ? 0 : cursor + 1;
  }

  brush = d.Brush(gen.DrawnNonFlatBeach ? 2 : 3);
  for (int32_t i = 0; i < n; ++i) {
    TBlobOutline& start = gen.ArchipelagoBlobs[static_cast<size_t>(i + 1)];
    MoveBlob(start, kTwoPi / static_cast<float>(n) * static_cast<float>(i) + rho, 1.1 * size - 5, cx, cy);
    d.Blob(start, gen.ArchipelagoStartSize, false, brush);
    d.Step();
  }

  // With no side islands the angle below would be divided by 0.
  if (m > 0) {
    brush = d.Brush(1);
    for (int32_t i = 0; i <= m; ++i) {
      // A copy, because CentreX holds the drawn spread used in the next line. Moving the table
      // entry itself would lose that value for the next drawing.
      TBlobOutline side = gen.ArchipelagoBlobs[static_cast<size_t>(10 + i)];
      // With size 60 and a stored 250 the distance is 36 + 78 - 5 = 109 cells; a stored 50 gives
      // 69.
      const double distance = (side.CentreX - 70) / 250.0 * 50 + 1.3 * size - 5;
      MoveBlob(side, kTwoPi / static_cast<float>(m) * static_cast<float>(i) + sigma, distance, cx, cy);
      d.Blob(side, gen.ArchipelagoSideSize, false, brush);
      d.Step();
    }
  }
}

// Water next to land is roughened: a draw R(6) of 0 marks the 3 x 3 block,
// and the marks inside the border become land.
void NonFlatBeachPass(TDrawing& d) {
  TMapGenerator& gen = d.gen;
  if (!gen.DrawnNonFlatBeach || d.s <= 8) return;
  TGeneratorGrid& g = gen.SketchGrid;
  // Staying one subcell away from the edge keeps the 3 x 3 windows inside the grid.
  for (int32_t x = 1; x <= d.n - 1; ++x) {
    for (int32_t y = 1; y <= d.m - 1; ++y) {
      if (g.At(x, y) != kSketchWater) continue;
      bool nearLand = false;
      for (int32_t i = -1; i <= 1 && !nearLand; ++i)
        for (int32_t j = -1; j <= 1; ++j)
          if (g.At(x + i, y + j) == kSketchLand) nearLand = true;
      // The order of the two tests matters: a draw is taken only for water that touches land, so
      // testing the draw first would shift the random sequence.
      if (!nearLand || TableRandom(gen, 6) != 0) continue;
      for (int32_t i = -1; i <= 1; ++i)
        for (int32_t j = -1; j <= 1; ++j) g.At(x + i, y + j) = kSketchBeachMark;
    }
    d.Step();
  }
  for (int32_t x = 1; x <= d.n - 1; ++x) {
    uint8_t* col = g.Column(x);
    for (int32_t y = 1; y <= d.m - 1; ++y)
      if (col[y] == kSketchBeachMark) col[y] = kSketchLand;
  }
}

void DrawKinds(TDrawing& d) {
  TMapGenerator& gen = d.gen;
  const uint8_t kind = gen.TemplateKind;
  if (kind == 13) DrawBackup(d);
  if (kind == 1) DrawPentagram(d);
  if (kind == 2) DrawSaveFile(d);
  // Each kind below starts its draws at Seed, whatever ran before. The three kinds above take no
  // draws of their own.
  gen.RandomTablePos = gen.Seed;
  if (kind == 14) DrawArchipelago(d);
  gen.RandomTablePos = gen.Seed;
  if (kind == 3) DrawWheel(d);
  gen.RandomTablePos = gen.Seed;
  if (kind == 4) DrawIronCross(d);
  gen.RandomTablePos = gen.Seed;
  switch (kind) {
    case 5: DrawSpiral(d); break;
    case 6: DrawSwamp(d); break;
    case 7: DrawChess(d); break;
    case 8: DrawIslandsAndLakes(d); break;
    case 9: DrawMiddleSea(d); break;
    case 10: DrawIslands(d); break;
    case 11: DrawBilliards(d); break;
    case 12: DrawStripes(d); break;
    // Kind 0 and unknown kinds end here and leave the water from StartDrawing.
    default: break;
  }
}

}  // namespace

std::string DrawTemplate(TMapGenerator& gen, uint8_t scale, IProgress* progress, IMessageSink* messages) {
  const uint8_t s = ScaleOf(scale);
  StartDrawing(gen, s, progress);
  const TGeneratorSettings& set = gen.ActiveSettings();
  // Made after StartDrawing, which sets up the grids these sizes describe.
  TDrawing d{gen, set, s, gen.BorderedWidth * s, gen.BorderedHeight * s, gen.Width, gen.Height, ""};
  // Gives a total that holds at least the beach steps, for kinds that do not set one.
  d.Total(0);
  DrawKinds(d);
  NonFlatBeachPass(d);

  // Strokes drawn before ApplyMirror are mirrored with the map. The second call after it puts the
  // strokes themselves on top again.
  if (set.MirrorHandPaint && set.ManualPaint) DrawStrokes(gen, s, true);
  // When the mirror cannot be applied the drawing ends early, without coarsening, negation or
  // relief. The return value does not show this; MirrorResetToOff does.
  if (!ApplyMirror(gen, s)) {
    if (messages) messages->ShowMessage(kDiagonalMirrorMessage);
    gen.Settings.HandBack.MirrorResetToOff = true;
    // The pointer is cleared on both ways out, so that TemplateProgress does not use the caller's
    // object after the drawing.
    gen.TemplateProgressControl = nullptr;
    return d.error;
  }
  if (set.ManualPaint) DrawStrokes(gen, s, false);
  CoarsenSketch(gen, s);
  // Negation comes after the strokes, so hand-painted parts are inverted too.
  if (set.NegativeMap) NegateSketch(gen);

  // The relief comes last, when no further step here changes the sketch.
  BuildRelief(gen, s, progress);
  if (progress) {
    progress->SetCaption("Stage (1/4) OK");
    progress->ProcessMessages();
  }
  gen.TemplateProgressControl = nullptr;
  return d.error;
}

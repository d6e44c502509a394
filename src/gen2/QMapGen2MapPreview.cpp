/*
 * Produces land and water pictures in two stages: random blob outlines are drawn up and stored in
 * a template, then rendered from there. MakeTemplateShapes chooses the shape lists by kind and
 * MakeBlob2 fills the outlines; RenderTemplate passes the first shapes of a list through DrawShape
 * to FillPolygon. The template's counts and sizes take effect at rendering, so they can change
 * without new shapes being drawn. Inversion recognises exact colours and therefore has to come
 * before texture painting.
 */
#include "gen2/QMapGen2MapPreview.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gen2/QTNSpriteCollection2.h"
#include "platform/RunTimeRandom.h"

std::unique_ptr<TMapTemplate> NewMapTemplate(uint8_t kind) {
  auto tpl = std::make_unique<TMapTemplate>();
  tpl->Kind = kind;
  return tpl;
}

namespace {

constexpr int kRadii = 360;

// Keeps neighbouring radii within 0.34 of each other, walking `steps` entries
// from k in direction dir (+1 or -1), wrapping around the outline.
void LimitSlope(std::array<float, kRadii>& r, int k, int dir, int steps) {
  int p = k;
  for (int i = 0; i < steps; ++i) {
    // Adding kRadii before the remainder keeps the index non-negative: from 0 in direction -1 it
    // gives 359.
    const int q = (p + dir + kRadii) % kRadii;
    // An unequal neighbour ends up 0.34 away: beside a radius of 20, a 25 becomes 20.34 and a 15
    // becomes 19.66, while a 20 stays. Moving p on to q spreads the slope outwards from k.
    if (r[q] > r[p]) r[q] = r[p] + 0.34f;
    if (r[q] < r[p]) r[q] = r[p] - 0.34f;
    p = q;
  }
}

void RoughenPass(std::array<float, kRadii>& r, int32_t step, float rMin, float rMax, int slopeSteps) {
  for (int n = 0; n < 101; ++n) {
    const int k = RunTimeRandom(359);
    if (RunTimeRandom(2) == 1)
      r[k] += static_cast<float>(RunTimeRandom(step));
    else
      r[k] -= static_cast<float>(RunTimeRandom(step));
    // The clamp comes first so that the slopes on both sides start from the limited value. In a
    // flat outline of 20, a radius raised to 27 falls by 0.34 per entry and reaches 19.86 after 21
    // entries, forming a broad bump instead of a spike.
    r[k] = std::clamp(r[k], rMin, rMax);
    LimitSlope(r, k, +1, slopeSteps);
    LimitSlope(r, k, -1, slopeSteps);
  }
}

void Smooth(std::array<float, kRadii>& r) {
  // The outline is closed, so entries 0 and 359 are averaged across the seam, outside the loop.
  // The smoothing works in place: each step in the loop uses the already smoothed value on its
  // left.
  r[0] = (r[0] + r[1] + r[359]) / 3;
  r[359] = (r[0] + r[358] + r[359]) / 3;
  for (int k = 1; k <= 358; ++k) r[k] = (r[k - 1] + r[k] + r[k + 1]) / 3;
}

void Jitter(std::array<float, kRadii>& r) {
  for (float& v : r) {
    const int d = RunTimeRandom(3);
    if (d == 1) v -= 0.1f;
    if (d == 2) v += 0.1f;
  }
}

TGridPoint RandomCentre() {
  // Two separate statements fix the order of the draws, y before x. As arguments of one call their
  // order would be unspecified.
  const int32_t y = RunTimeRandom(1000);
  const int32_t x = RunTimeRandom(1000);
  return MakePoint(x, y);
}

void MakeRandomBlobs(std::vector<TTemplateShape>& shapes, size_t count, int32_t step, float rMin,
                     float rMax) {
  if (shapes.size() != count) shapes.resize(count);
  for (TTemplateShape& s : shapes) {
    MakeBlob2(s, RandomCentre(), step, rMin, rMax);
    s.Rotation = static_cast<float>(RunTimeRandom(360));
  }
}

void MakeCrossShapes(TMapTemplate& tpl) {
  auto& shapes = tpl.CrossShapes;
  if (shapes.size() != 101) shapes.resize(101);
  for (int b = 0; b <= 24; ++b) {
    // Ring b puts one blob on each of the four arms, 20 * b thousandths from the centre, up to
    // 480. The list thus runs from the centre outwards, and drawing more of it lengthens the arms:
    // a CrossLength of 60 covers rings 0 to 14 and reaches 280.
    const int c = 20 * b;
    const TGridPoint centres[4] = {MakePoint(500 + c, 500), MakePoint(500, 500 + c),
                                   MakePoint(500 - c, 500), MakePoint(500, 500 - c)};
    for (int i = 0; i < 4; ++i) MakeBlob2(shapes[4 * b + i], centres[i], 5, 3, 20);
  }
  // The 25 rings fill entries 0 to 99. This last entry has zero radii, so its outline collapses to
  // a point and fills no pixel.
  shapes[100] = TTemplateShape{};
  for (TTemplateShape& s : shapes) s.Rotation = static_cast<float>(RunTimeRandom(360));

  const TGridPoint corners[4] = {MakePoint(100, 100), MakePoint(900, 100), MakePoint(900, 900),
                                 MakePoint(100, 900)};
  for (int i = 0; i < 4; ++i) {
    MakeBlob2(tpl.CornerShapes[i], corners[i], 10, 10, 30);
    tpl.CornerShapes[i].Rotation = static_cast<float>(RunTimeRandom(360));
  }
}

void MakeLakeShapes(TMapTemplate& tpl) {
  if (tpl.LakeShapes.size() != 51) tpl.LakeShapes.resize(51);
  for (TTemplateShape& s : tpl.LakeShapes) {
    // The lakes share one centre, so drawing several overlays their outlines and fills in the
    // dents of any single one.
    MakeBlob2(s, MakePoint(500, 500), 8, 3, 20);
    s.Rotation = 0;
  }
}

void FillAll(TBitmapRGB& bmp, uint32_t colour) { std::fill(bmp.Pixels.begin(), bmp.Pixels.end(), colour); }

// Draws the first `count` shapes of a list (bounded by the list).
void DrawShapes(TMapTemplate& tpl, const std::vector<TTemplateShape>& shapes, int64_t count,
                int32_t sizePercent, uint8_t entry) {
  // A negative count gives a negative n, and the loop then draws nothing.
  const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(shapes.size()));
  for (int64_t i = 0; i < n; ++i) DrawShape(tpl, shapes[static_cast<size_t>(i)], sizePercent, entry);
}

void MirrorLeftToRight(TBitmapRGB& bmp) {
  const int w = bmp.Width;
  // Starting at w / 2 means that no source pixel is overwritten before it is read. With width 5,
  // column 2 copies itself, 3 takes 1 and 4 takes 0.
  for (int y = 0; y < bmp.Height; ++y)
    for (int x = w / 2; x < w; ++x) bmp.At(x, y) = bmp.At(w - 1 - x, y);
}

void MirrorTopToBottom(TBitmapRGB& bmp) {
  const int h = bmp.Height;
  for (int y = h / 2; y < h; ++y)
    for (int x = 0; x < bmp.Width; ++x) bmp.At(x, y) = bmp.At(x, h - 1 - y);
}

// Mirrors across a diagonal: a (anti-)transposed copy of the picture, whose
// masked half is left transparent, is drawn stretched over the picture.
// antiDiagonal false: the copy is the transposition and its lower-left half
// (on and below the line from its top-left to its bottom-right corner) is
// masked. true: the anti-transposition, lower-right half masked.
void MirrorDiagonal(TBitmapRGB& bmp, bool antiDiagonal) {
  const int w = bmp.Width, h = bmp.Height;
  if (w <= 0 || h <= 0) return;
  // Transposing swaps the sides, so for a picture that is not square the copy must be stretched
  // back when it is drawn.
  const int cw = h, ch = w;  // the copy's size
  TBitmapRGB copy;
  copy.Resize(cw, ch);
  std::vector<uint8_t> masked(static_cast<size_t>(cw) * ch, 0);
  for (int v = 0; v < ch; ++v) {
    for (int u = 0; u < cw; ++u) {
      const double uc = u + 0.5, vc = v + 0.5;
      // The comparison uses pixel centres and multiplies crosswise, which tests against the copy's
      // corner-to-corner line without a division.
      if (!antiDiagonal) {
        copy.At(u, v) = bmp.At(v, u);
        masked[static_cast<size_t>(v) * cw + u] = vc * cw >= uc * ch;
      } else {
        copy.At(u, v) = bmp.At(w - 1 - v, h - 1 - u);
        masked[static_cast<size_t>(v) * cw + u] = uc * ch + vc * cw >= static_cast<double>(cw) * ch;
      }
    }
  }
  // The copy is complete before the picture is changed, so source pixels cannot be lost. With w
  // 200 and h 100, pixel (150, 20) maps to u = 75, v = 40, which is unmasked without antiDiagonal
  // and holds the old pixel (40, 75): the lower-left half is carried to the upper right.
  for (int y = 0; y < h; ++y) {
    const int v = static_cast<int>(static_cast<int64_t>(y) * ch / h);
    for (int x = 0; x < w; ++x) {
      const int u = static_cast<int>(static_cast<int64_t>(x) * cw / w);
      if (!masked[static_cast<size_t>(v) * cw + u]) bmp.At(x, y) = copy.At(u, v);
    }
  }
}

}  // namespace

void MakeBlob2(TTemplateShape& shape, TGridPoint centre, int32_t step, float rMin, float rMax) {
  shape.CentreX = centre.X;
  shape.CentreY = centre.Y;
  auto& r = shape.Radii;
  // The outline starts as a circle of the truncated mean radius, so limits 3 and 20 give 11.
  r.fill(std::trunc((rMin + rMax) / 2));
  RoughenPass(r, step, rMin, rMax, 21);
  // The second pass adds finer detail: half the step, with slopes spread over 11 entries instead
  // of 21.
  RoughenPass(r, step / 2, rMin, rMax, 11);
  Smooth(r);
  // Jitter follows Smooth because smoothing would average the small notches away again.
  Jitter(r);
}

std::vector<std::shared_ptr<TMapTemplate>> NewMapGen2Templates() {
  std::vector<std::shared_ptr<TMapTemplate>> templates;
  for (uint8_t kind : {kTemplateIronCross, kTemplateLake, kTemplateIslands, kTemplateIslandsLakes}) {
    std::shared_ptr<TMapTemplate> tpl = NewMapTemplate(kind);
    MakeTemplateShapes(*tpl);
    templates.push_back(std::move(tpl));
  }
  // Kind 0 has no shapes, so MakeTemplateShapes is not called for it.
  templates.push_back(NewMapTemplate(kTemplateNone));
  return templates;
}

void MakeTemplateShapes(TMapTemplate& tpl) {
  RandomizeRunTimeRandom();
  switch (tpl.Kind) {
    case kTemplateIslands:
      MakeRandomBlobs(tpl.IslandShapes, 301, 10, 5, 35);
      break;
    case kTemplateIslandsLakes:
      MakeRandomBlobs(tpl.IsLakesIslandShapes, 301, 10, 5, 35);
      MakeRandomBlobs(tpl.IsLakesLakeShapes, 301, 8, 5, 30);
      break;
    case kTemplateIronCross:
      MakeCrossShapes(tpl);
      break;
    case kTemplateLake:
      MakeLakeShapes(tpl);
      break;
    default:
      break;
  }
}

void FillPolygon(TBitmapRGB& bmp, const std::vector<TGridPoint>& points, uint32_t colour) {
  if (points.size() < 3 || bmp.Width <= 0 || bmp.Height <= 0) return;
  int minY = points[0].Y, maxY = points[0].Y;
  for (const TGridPoint& p : points) {
    minY = std::min(minY, p.Y);
    maxY = std::max(maxY, p.Y);
  }
  minY = std::max(minY, 0);
  maxY = std::min(maxY, bmp.Height - 1);
  std::vector<double> xs;
  const size_t n = points.size();
  for (int y = minY; y <= maxY; ++y) {
    // Rows are sampled at half heights while the points have whole coordinates, so a row never
    // passes exactly through a corner. Horizontal edges fail the test below, which also keeps the
    // divisor from being zero.
    const double yc = y + 0.5;
    xs.clear();
    for (size_t i = 0; i < n; ++i) {
      const TGridPoint& a = points[i];
      const TGridPoint& b = points[(i + 1) % n];
      if ((a.Y <= yc && yc < b.Y) || (b.Y <= yc && yc < a.Y))
        xs.push_back(a.X + (yc - a.Y) * (b.X - a.X) / static_cast<double>(b.Y - a.Y));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      // A pixel is filled when its centre lies in the span: crossings at 2.3 and 5.7 give x0 = 2
      // and x1 = 6, hence pixels 2 to 5. Both ends are also limited to the bitmap.
      const int x0 = std::max(0, static_cast<int>(std::ceil(xs[i] - 0.5)));
      const int x1 = std::min(bmp.Width, static_cast<int>(std::ceil(xs[i + 1] - 0.5)));
      for (int x = x0; x < x1; ++x) bmp.At(x, y) = colour;
    }
  }
}

void DrawShape(TMapTemplate& tpl, const TTemplateShape& shape, int32_t sizePercent, uint8_t colourEntry) {
  if (!tpl.Bitmap) return;
  TBitmapRGB& bmp = *tpl.Bitmap;
  const int w = bmp.Width, h = bmp.Height;
  // Radii scale with the smaller side, so blobs keep their proportions on a picture that is not
  // square. At 200 pixels and 100 percent, a radius of 20 becomes 40 pixels.
  const double s = std::min(w, h);
  const double f = sizePercent / 100.0;
  const double cx = std::trunc(static_cast<double>(shape.CentreX) * w / 1000);
  const double cy = std::trunc(static_cast<double>(shape.CentreY) * h / 1000);
  const float delta = static_cast<float>(std::numbers::pi / 180);
  // One unit of Rotation turns the outline by half a degree, so 180 starts it at a quarter turn.
  // The points then follow one degree apart.
  float a = static_cast<float>(std::numbers::pi * shape.Rotation / 360);
  std::vector<TGridPoint> points(kRadii);
  for (int k = 0; k < kRadii; ++k) {
    const double radius = s * shape.Radii[k] / 100 * f;
    points[k].X = static_cast<int32_t>(std::trunc(std::cos(a) * radius + cx));
    points[k].Y = static_cast<int32_t>(std::trunc(std::sin(a) * radius + cy));
    a += delta;
  }
  // The mask keeps the entry inside the table's four colours.
  FillPolygon(bmp, points, kTemplateColourTable[colourEntry & 3]);
}

void InvertTemplateBitmap(TBitmapRGB& bmp) {
  for (uint32_t& p : bmp.Pixels) {
    // The else matters: with two separate tests, water just turned into land would be turned
    // straight back. Pixels of other colours stay as they are.
    if (IsTemplateWater(p))
      p = kTemplateLand;
    else if (IsTemplateLand(p))
      p = kTemplateWater;
  }
}

void InvertTemplateBitmap(TMapTemplate& tpl) {
  if (tpl.Bitmap) InvertTemplateBitmap(*tpl.Bitmap);
}

void ApplySymmetry(TBitmapRGB& bmp, int32_t mode) {
  switch (mode) {
    case 1:
      MirrorLeftToRight(bmp);
      break;
    case 2:
      MirrorTopToBottom(bmp);
      break;
    case 3:
      MirrorLeftToRight(bmp);
      MirrorTopToBottom(bmp);
      break;
    case 5:
    case 6:
      MirrorDiagonal(bmp, mode == 6);
      break;
    case 7:
    case 8:
      MirrorDiagonal(bmp, mode == 8);
      // The diagonal step completes the top-left quarter first, and mode 3 then copies that
      // quarter over the other three.
      ApplySymmetry(bmp, 3);
      break;
    default:
      break;
  }
}

void ApplySymmetry(TMapTemplate& tpl, int32_t mode) {
  if (tpl.Bitmap) ApplySymmetry(*tpl.Bitmap, mode);
}

TBitmapRGB& RenderTemplate(TMapTemplate& tpl, int32_t width, int32_t height, bool invert, uint8_t symmetry,
                           const TTileset* textures) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // A bitmap of the right size is reused, otherwise it is replaced. A reference returned earlier
  // therefore becomes invalid when the size changes, and shows the new picture when it does not.
  if (tpl.Bitmap && (tpl.Bitmap->Width != width || tpl.Bitmap->Height != height)) tpl.Bitmap.reset();
  if (!tpl.Bitmap) {
    tpl.Bitmap = std::make_unique<TBitmapRGB>();
    tpl.Bitmap->Resize(width, height);
  }
  TBitmapRGB& bmp = *tpl.Bitmap;
  FillAll(bmp, kTemplateWater);
  switch (tpl.Kind) {
    case kTemplateIslands:
      DrawShapes(tpl, tpl.IslandShapes, tpl.IslandCount, tpl.IslandSize, kEntryLand);
      break;
    case kTemplateIslandsLakes:
      DrawShapes(tpl, tpl.IsLakesIslandShapes, tpl.IsLakesIslandCount, tpl.IsLakesIslandSize, kEntryLand);
      // Lakes are drawn after the islands so that they cut water into the land.
      DrawShapes(tpl, tpl.IsLakesLakeShapes, tpl.IsLakesLakeCount, tpl.IsLakesLakeSize, kEntryWater);
      break;
    case kTemplateIronCross:
      DrawShapes(tpl, tpl.CrossShapes, tpl.CrossLength, tpl.CrossWidth, kEntryLand);
      for (const TTemplateShape& s : tpl.CornerShapes) DrawShape(tpl, s, tpl.CornerIslandSize, kEntryLand);
      break;
    case kTemplateLake:
      FillAll(bmp, kTemplateLand);
      // This kind starts from land and cuts water out. One lake is drawn even at roundness 0, and
      // the widening keeps the addition from overflowing.
      DrawShapes(tpl, tpl.LakeShapes, static_cast<int64_t>(tpl.LakeRoundness) + 1, tpl.LakeSize, kEntryWater);
      break;
    default:
      break;
  }
  // The order is fixed: inversion acts on the whole picture, mirroring copies the result, and
  // textures come last because they replace the two colours that the inversion looks for.
  if (invert) InvertTemplateBitmap(bmp);
  if (symmetry != 0) ApplySymmetry(bmp, symmetry);
  if (textures) PaintTemplateTextures(bmp, *textures);
  return bmp;
}

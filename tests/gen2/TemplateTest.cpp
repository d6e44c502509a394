/*
 * Checks how a template becomes a picture of land and water. A template is created for a kind,
 * gets its shapes from MakeTemplateShapes, and RenderTemplate draws them into a bitmap that the
 * template owns, with inversion and symmetry as options. Blob making, shape drawing, inversion and
 * mirroring are also tested by themselves. Pictures are judged by counting pixels of the two
 * colours or by comparing single pixels, and random outlines by ranges over many seeds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "gen2/CommonProcs.h"
#include "gen2/QMapGen2MapGenerator.h"
#include "gen2/QMapGen2MapPreview.h"
#include "platform/RunTimeRandom.h"

namespace {

// An asymmetric water and land picture that follows from (x, y).
TBitmapRGB PatternPicture(int w, int h) {
  TBitmapRGB bmp;
  bmp.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      bmp.At(x, y) = ((x * 7 + y * 13 + x * y) % 5 < 2) ? kTemplateLand : kTemplateWater;
  return bmp;
}

int CountColour(const TBitmapRGB& bmp, uint32_t colour) {
  int n = 0;
  for (uint32_t p : bmp.Pixels) n += p == colour;
  return n;
}

// Equal radii in all directions make a circle. The centre is in thousandths of the picture's
// sides, so 500, 500 is the middle at any size.
TTemplateShape Circle(int cx, int cy, float radius) {
  TTemplateShape s;
  s.CentreX = cx;
  s.CentreY = cy;
  s.Radii.fill(radius);
  return s;
}

}  // namespace

TEST(TemplateColours, EitherByteOrderCounts) {
  EXPECT_TRUE(IsTemplateWater(kTemplateWater));
  EXPECT_TRUE(IsTemplateWater(SwapRedBlue(kTemplateWater)));
  EXPECT_TRUE(IsTemplateLand(kTemplateLand));
  EXPECT_FALSE(IsTemplateWater(kTemplateLand));
  // A third colour doesn't count as land; the inversion test relies on the same value being left
  // alone.
  EXPECT_FALSE(IsTemplateLand(0x00FF0000u));
}

TEST(RenderTemplate, KindNoneIsAllWaterOrAllLandInverted) {
  auto tpl = NewMapTemplate(kTemplateNone);
  MakeTemplateShapes(*tpl);
  for (bool invert : {false, true}) {
    // A picture of one colour must survive any mirroring unchanged. The odd sides, 37 and 21,
    // include a middle column and row.
    for (uint8_t symmetry : {0, 3, 7}) {
      TBitmapRGB& bmp = RenderTemplate(*tpl, 37, 21, invert, symmetry, nullptr);
      ASSERT_EQ(bmp.Width, 37);
      ASSERT_EQ(bmp.Height, 21);
      EXPECT_EQ(CountColour(bmp, invert ? kTemplateLand : kTemplateWater), 37 * 21)
          << "invert " << invert << " symmetry " << int(symmetry);
    }
  }
}

TEST(RenderTemplate, KeepsItsBitmapUntilTheSizeChanges) {
  auto tpl = NewMapTemplate(kTemplateIslands);
  MakeTemplateShapes(*tpl);
  // The address of the template's own bitmap, to be compared with later results. A caller may not
  // hold on to it across a change of size, which can replace the bitmap.
  TBitmapRGB* first = &RenderTemplate(*tpl, 64, 48, false, 0, nullptr);
  EXPECT_EQ(first, tpl->Bitmap.get());
  EXPECT_EQ(&RenderTemplate(*tpl, 64, 48, false, 0, nullptr), first);
  TBitmapRGB& other = RenderTemplate(*tpl, 32, 48, false, 0, nullptr);
  EXPECT_EQ(other.Width, 32);
  EXPECT_EQ(other.Height, 48);
}

TEST(RenderTemplate, EveryKindDrawsBothColoursOnly) {
  for (uint8_t kind : {kTemplateIslands, kTemplateIslandsLakes, kTemplateIronCross, kTemplateLake}) {
    auto tpl = NewMapTemplate(kind);
    MakeTemplateShapes(*tpl);
    const TBitmapRGB& bmp = RenderTemplate(*tpl, 120, 100, false, 0, nullptr);
    const int land = CountColour(bmp, kTemplateLand), water = CountColour(bmp, kTemplateWater);
    // The two counts have to add up to all 12000 pixels, so blended edge colours would fail here.
    EXPECT_EQ(land + water, 120 * 100) << "kind " << int(kind);
    EXPECT_GT(land, 0) << "kind " << int(kind);
    EXPECT_GT(water, 0) << "kind " << int(kind);
  }
}

TEST(RenderTemplate, LakeRoundnessIncludesItsLastShape) {
  auto tpl = NewMapTemplate(kTemplateLake);
  MakeTemplateShapes(*tpl);
  ASSERT_EQ(tpl->LakeShapes.size(), 51u);
  // With all radii at zero no shape leaves a mark, so water can come from shape 50 alone.
  for (auto& s : tpl->LakeShapes) s.Radii.fill(0);
  tpl->LakeShapes[50] = Circle(500, 500, 20);
  // The roundness is the index of the last shape drawn, inclusive: 49 stops just short of the
  // circle and 50 draws it.
  tpl->LakeRoundness = 49;
  EXPECT_EQ(CountColour(RenderTemplate(*tpl, 100, 100, false, 0, nullptr), kTemplateWater), 0);
  tpl->LakeRoundness = 50;
  // At full size, a radius of 20 on sides of 100 pixels covers about 1257 pixels, so the bound
  // leaves room for a rough edge.
  EXPECT_GT(CountColour(RenderTemplate(*tpl, 100, 100, false, 0, nullptr), kTemplateWater), 1000);
}

TEST(RenderTemplate, ZeroCrossSizesFillNothing) {
  auto tpl = NewMapTemplate(kTemplateIronCross);
  MakeTemplateShapes(*tpl);
  tpl->CrossWidth = 0;
  tpl->CornerIslandSize = 0;
  EXPECT_EQ(CountColour(RenderTemplate(*tpl, 90, 90, false, 0, nullptr), kTemplateWater), 90 * 90);
  tpl->CornerIslandSize = 100;
  const TBitmapRGB& corners = RenderTemplate(*tpl, 90, 90, false, 0, nullptr);
  EXPECT_EQ(corners.At(45, 45), kTemplateWater);  // the cross itself stays empty
  // 100 thousandths of 90 pixels is 9.
  EXPECT_EQ(corners.At(9, 9), kTemplateLand);     // a corner island at (100, 100) thousandths
}

TEST(MakeTemplateShapes, ArraysPerKind) {
  auto islands = NewMapTemplate(kTemplateIslands);
  MakeTemplateShapes(*islands);
  EXPECT_EQ(islands->IslandShapes.size(), 301u);
  EXPECT_TRUE(islands->CrossShapes.empty());

  auto isLakes = NewMapTemplate(kTemplateIslandsLakes);
  MakeTemplateShapes(*isLakes);
  EXPECT_EQ(isLakes->IsLakesIslandShapes.size(), 301u);
  EXPECT_EQ(isLakes->IsLakesLakeShapes.size(), 301u);

  auto cross = NewMapTemplate(kTemplateIronCross);
  MakeTemplateShapes(*cross);
  // Four arms of 25 blobs take the indexes 0 to 99, and one more entry follows at 100.
  ASSERT_EQ(cross->CrossShapes.size(), 101u);
  for (int b = 0; b <= 24; ++b) {
    // The blobs of the four arms alternate, 20 thousandths further out each round. For b = 3, c is
    // 60: shape 12 has its centre at x 560 and shape 14 at x 440.
    const int c = 20 * b;
    EXPECT_EQ(cross->CrossShapes[4 * b].CentreX, 500 + c);
    EXPECT_EQ(cross->CrossShapes[4 * b + 1].CentreY, 500 + c);
    EXPECT_EQ(cross->CrossShapes[4 * b + 2].CentreX, 500 - c);
    EXPECT_EQ(cross->CrossShapes[4 * b + 3].CentreY, 500 - c);
  }
  // The last entry belongs to no arm and keeps zero radii, so it draws nothing.
  for (float r : cross->CrossShapes[100].Radii) EXPECT_EQ(r, 0.0f);
  EXPECT_EQ(cross->CornerShapes[2].CentreX, 900);
  EXPECT_EQ(cross->CornerShapes[2].CentreY, 900);

  auto lake = NewMapTemplate(kTemplateLake);
  MakeTemplateShapes(*lake);
  ASSERT_EQ(lake->LakeShapes.size(), 51u);
  for (const auto& s : lake->LakeShapes) {
    EXPECT_EQ(s.CentreX, 500);
    EXPECT_EQ(s.Rotation, 0.0f);
  }

  auto none = NewMapTemplate(kTemplateNone);
  MakeTemplateShapes(*none);
  EXPECT_TRUE(none->IslandShapes.empty() && none->LakeShapes.empty() && none->CrossShapes.empty());
}

TEST(MakeBlob2, RadiiStayWithinTheirRangeAndTheSlopeLimit) {
  struct TCase {
    int32_t Step;
    float RMin, RMax;
  };
  // The slope walk may carry a radius up to 21 steps of 0.34 past a clamped one.
  const float slack = 21 * 0.34f + 0.2f;
  for (const TCase& c : {TCase{10, 5, 35}, TCase{8, 5, 30}, TCase{5, 3, 20}, TCase{1, 3, 20}}) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      SeedRunTimeRandom(seed);
      TTemplateShape s;
      // An arbitrary value, checked again below: making a blob sets the centre and the radii but
      // must leave the rotation as it was.
      s.Rotation = 77;
      MakeBlob2(s, MakePoint(123, 456), c.Step, c.RMin, c.RMax);
      EXPECT_EQ(s.CentreX, 123);
      EXPECT_EQ(s.CentreY, 456);
      EXPECT_EQ(s.Rotation, 77.0f);
      float lo = s.Radii[0], hi = s.Radii[0];
      for (float r : s.Radii) {
        lo = std::min(lo, r);
        hi = std::max(hi, r);
      }
      // The slack is 21 * 0.34 + 0.2 = 7.34, so for the first case radii from -2.34 to 42.34 pass.
      EXPECT_GE(lo, c.RMin - slack);
      EXPECT_LE(hi, c.RMax + slack);
      EXPECT_GT(hi - lo, 0.1f) << "the outline is not roughened";
    }
  }
}

TEST(DrawShape, CircleFillsItsDisk) {
  auto tpl = NewMapTemplate(kTemplateNone);
  // Rendering kind none comes first because DrawShape needs an existing bitmap, and this one
  // starts as water throughout.
  RenderTemplate(*tpl, 200, 100, false, 0, nullptr);
  // Radius 25 hundredths of the smaller side (100) at half size: 12.5 pixels.
  DrawShape(*tpl, Circle(250, 500, 25), 50, kEntryLand);
  const TBitmapRGB& bmp = *tpl->Bitmap;
  // The centre (250, 500) lands on pixel (50, 50) of the 200 x 100 picture. The points 15 pixels
  // away lie outside the radius of 12.5.
  EXPECT_EQ(bmp.At(50, 50), kTemplateLand);
  EXPECT_EQ(bmp.At(50 + 15, 50), kTemplateWater);
  EXPECT_EQ(bmp.At(50, 50 - 15), kTemplateWater);
  // About 491 pixels, with 5 percent or some 25 pixels allowed for the stepped edge.
  const double area = 3.14159265 * 12.5 * 12.5;
  EXPECT_NEAR(CountColour(bmp, kTemplateLand), area, area * 0.05);
}

TEST(InvertTemplateBitmap, TwiceRestoresEveryPixel) {
  TBitmapRGB bmp = PatternPicture(31, 17);
  bmp.At(3, 3) = 0x00FF0000u;                    // neither colour: stays
  bmp.At(4, 4) = SwapRedBlue(kTemplateWater);    // water in the other byte order
  TBitmapRGB once = bmp;
  InvertTemplateBitmap(once);
  EXPECT_EQ(once.At(3, 3), 0x00FF0000u);
  EXPECT_EQ(once.At(4, 4), kTemplateLand);
  for (size_t i = 0; i < bmp.Pixels.size(); ++i) {
    if (bmp.Pixels[i] == kTemplateWater) {
      EXPECT_EQ(once.Pixels[i], kTemplateLand);
    }
    if (bmp.Pixels[i] == kTemplateLand) {
      EXPECT_EQ(once.Pixels[i], kTemplateWater);
    }
  }
  TBitmapRGB twice = once;
  InvertTemplateBitmap(twice);
  // Inverting twice brings water back in the standard byte order, so the one pixel that began in
  // the other order is adjusted before the comparison.
  bmp.At(4, 4) = kTemplateWater;
  EXPECT_EQ(twice.Pixels, bmp.Pixels);
}

TEST(ApplySymmetry, EachModeGivesItsEqualities) {
  using TEquality = std::function<bool(const TBitmapRGB&, int, int)>;
  const int n = 40;
  const TEquality leftRight = [](const TBitmapRGB& b, int x, int y) {
    return b.At(x, y) == b.At(b.Width - 1 - x, y);
  };
  const TEquality topBottom = [](const TBitmapRGB& b, int x, int y) {
    return b.At(x, y) == b.At(x, b.Height - 1 - y);
  };
  // Swapping x and y stays inside the picture only when it is square, which is why these cases use
  // n x n.
  const TEquality diagonal = [](const TBitmapRGB& b, int x, int y) { return b.At(x, y) == b.At(y, x); };
  const TEquality antiDiagonal = [](const TBitmapRGB& b, int x, int y) {
    return b.At(x, y) == b.At(b.Width - 1 - y, b.Height - 1 - x);
  };
  struct TCase {
    int Mode;
    std::vector<TEquality> Holds;
    // Equalities that must fail after the call. They catch a mode that mirrors more than it
    // should, which the first list alone would let through.
    std::vector<TEquality> BreaksOnPattern;
  };
  const TCase cases[] = {
      {1, {leftRight}, {topBottom, diagonal}},
      {2, {topBottom}, {leftRight, antiDiagonal}},
      {3, {leftRight, topBottom}, {diagonal}},
      {5, {diagonal}, {leftRight, antiDiagonal}},
      {6, {antiDiagonal}, {topBottom, diagonal}},
      {7, {leftRight, topBottom}, {}},
      {8, {leftRight, topBottom}, {}},
  };
  for (const TCase& c : cases) {
    TBitmapRGB bmp = PatternPicture(n, n);
    const TBitmapRGB before = bmp;
    ApplySymmetry(bmp, c.Mode);
    for (const auto& eq : c.Holds)
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) ASSERT_TRUE(eq(bmp, x, y)) << "mode " << c.Mode << " at " << x << "," << y;
    for (const auto& eq : c.BreaksOnPattern) {
      bool all = true;
      for (int y = 0; y < n && all; ++y)
        for (int x = 0; x < n && all; ++x) all = eq(bmp, x, y);
      EXPECT_FALSE(all) << "mode " << c.Mode << " mirrored more than asked";
    }
    // The region that is the source of the mirror keeps its pixels.
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        // Modes 1 to 3 copy from the left half, the upper half or the upper left quarter. Mode 5
        // copies from below the main diagonal and mode 6 from below the other one, both including
        // the diagonal itself. Modes 7 and 8 are left out, as they mirror more than once.
        const bool source = (c.Mode == 1 && x < n / 2) || (c.Mode == 2 && y < n / 2) ||
                            (c.Mode == 3 && x < n / 2 && y < n / 2) || (c.Mode == 5 && y >= x) ||
                            (c.Mode == 6 && x + y >= n - 1);
        if (source) {
          ASSERT_EQ(bmp.At(x, y), before.At(x, y)) << "mode " << c.Mode << " at " << x << "," << y;
        }
      }
    }
  }
  // Modes 7 and 8 are symmetric across a diagonal before the straight mirrors.
  TBitmapRGB seven = PatternPicture(n, n);
  ApplySymmetry(seven, 7);
  // Within the upper left quarter, 20 x 20 here, since the straight mirrors copy that quarter to
  // the other three.
  for (int y = 0; y < n / 2; ++y)
    for (int x = 0; x < n / 2; ++x) ASSERT_EQ(seven.At(x, y), seven.At(y, x));
}

TEST(ApplySymmetry, OtherModesChangeNothing) {
  // Mode 4 is a gap among the valid numbers; the others lie outside them.
  for (int mode : {0, 4, 9, -1, 255}) {
    TBitmapRGB bmp = PatternPicture(23, 19);
    const TBitmapRGB before = bmp;
    ApplySymmetry(bmp, mode);
    EXPECT_EQ(bmp.Pixels, before.Pixels) << "mode " << mode;
  }
}

TEST(ApplySymmetry, DiagonalModesStretchOnOblongPictures) {
  for (int mode : {5, 6, 7, 8}) {
    // Wide, tall and one pixel across: the scaling between unequal sides must stay in range and
    // leave just the two colours.
    for (auto [w, h] : {std::pair{60, 20}, std::pair{20, 60}, std::pair{1, 7}}) {
      TBitmapRGB bmp = PatternPicture(w, h);
      ApplySymmetry(bmp, mode);
      EXPECT_EQ(bmp.Width, w);
      EXPECT_EQ(bmp.Height, h);
      EXPECT_EQ(CountColour(bmp, kTemplateLand) + CountColour(bmp, kTemplateWater), w * h);
    }
  }
  // Across the main diagonal of a 2:1 picture, (x, y) mirrors (2y, x / 2).
  TBitmapRGB bmp = PatternPicture(60, 30);
  ApplySymmetry(bmp, 5);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x)
      if (y * 2 < x) {
        // The target (40, 5) takes its pixel from (10, 20). Halving drops the remainder, so (41,
        // 5) takes the same one.
        EXPECT_EQ(bmp.At(x, y), bmp.At(2 * y, x / 2)) << x << "," << y;
      }
}

TEST(NewMapGen2Templates, FiveTemplatesInTheirFixedOrder) {
  TMapGen2 gen;
  gen.Templates = NewMapGen2Templates();
  ASSERT_EQ(gen.Templates.size(), 5u);
  const uint8_t kinds[] = {kTemplateIronCross, kTemplateLake, kTemplateIslands, kTemplateIslandsLakes,
                           kTemplateNone};
  // The order matters because CurrentTemplate is an index into this list: a swap would make stored
  // indexes mean other templates.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(gen.Templates[i]->Kind, kinds[i]) << "index " << i;
  // The shapes are already there, in the same numbers that MakeTemplateShapes gives, so a caller
  // can render without making them first.
  EXPECT_EQ(gen.Templates[0]->CrossShapes.size(), 101u);
  EXPECT_EQ(gen.Templates[1]->LakeShapes.size(), 51u);
  EXPECT_EQ(gen.Templates[2]->IslandShapes.size(), 301u);
  EXPECT_EQ(gen.Templates[3]->IsLakesLakeShapes.size(), 301u);
}

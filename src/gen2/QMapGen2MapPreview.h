#pragma once
// dorwick's templates: random blob outlines per template kind, and the
// rendering of a template into a two-colour picture (water and land, the
// colours of QMapGen2Picture.h), with inversion and the mirror modes.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gen2/QMapGen2Picture.h"
#include "platform/QKvoGTypes.h"
#include "platform/Bitmap.h"

struct TTileset;

// One blob outline.
struct TTemplateShape {
  int32_t CentreX = 0;           // thousandths of the bitmap width
  int32_t CentreY = 0;           // thousandths of the bitmap height
  float Rotation = 0;            // start angle: pi * Rotation / 360 radians
  std::array<float, 360> Radii{};  // hundredths of the smaller bitmap side
};

// Template kinds.
enum : uint8_t {
  kTemplateNone = 0,
  kTemplateIslands = 1,
  kTemplateIslandsLakes = 2,
  kTemplateIronCross = 3,
  kTemplateLake = 4,
};

struct TMapTemplate {
  uint8_t Kind = kTemplateNone;
  int32_t IslandCount = 5;
  int32_t IslandSize = 100;
  int32_t IsLakesIslandCount = 5;
  int32_t IsLakesIslandSize = 100;
  int32_t IsLakesLakeCount = 5;
  int32_t IsLakesLakeSize = 100;
  int32_t CrossLength = 60;
  int32_t CrossWidth = 100;
  int32_t CornerIslandSize = 100;
  int32_t LakeSize = 100;
  int32_t LakeRoundness = 1;
  std::unique_ptr<TBitmapRGB> Bitmap;  // the last rendering
  std::vector<TTemplateShape> LakeShapes;
  std::vector<TTemplateShape> IslandShapes;
  std::vector<TTemplateShape> IsLakesIslandShapes;
  std::vector<TTemplateShape> IsLakesLakeShapes;
  std::vector<TTemplateShape> CrossShapes;
  std::array<TTemplateShape, 4> CornerShapes{};
};

// A template with the defaults, no shapes and no bitmap.
std::unique_ptr<TMapTemplate> NewMapTemplate(uint8_t kind = kTemplateNone);

// The five templates of a new settings object (NewMapGen2), in their fixed
// order: kinds 3 (iron cross), 4 (lake), 1 (islands), 2 (islands and lakes),
// each with its shapes, then 0 (no template).
std::vector<std::shared_ptr<TMapTemplate>> NewMapGen2Templates();

// Reseeds the calling thread's run-time random generator from the clock and
// draws new shapes for the template's kind (nothing for kind 0).
void MakeTemplateShapes(TMapTemplate& tpl);

// One random blob around centre (thousandths); radii stay within rMin..rMax.
// Rotation is left as it was.
void MakeBlob2(TTemplateShape& shape, TGridPoint centre, int32_t step, float rMin, float rMax);

// Renders the template at width x height into its own Bitmap and returns it
// (owned by the template). invert swaps land and water; symmetry is a mirror
// mode of ApplySymmetry; textures, when given, paints the picture with that
// tileset's sprites.
TBitmapRGB& RenderTemplate(TMapTemplate& tpl, int32_t width, int32_t height, bool invert,
                           uint8_t symmetry, const TTileset* textures);

// Fills one blob at sizePercent in the colour of table entry colourEntry;
// nothing without a bitmap.
void DrawShape(TMapTemplate& tpl, const TTemplateShape& shape, int32_t sizePercent,
               uint8_t colourEntry);

// Exchanges water and land pixels of the template's bitmap.
void InvertTemplateBitmap(TMapTemplate& tpl);
void InvertTemplateBitmap(TBitmapRGB& bmp);

// Mirrors the bitmap: 1 left to right, 2 top to bottom, 3 both, 5 across the
// main diagonal, 6 across the other diagonal, 7 = 5 then 3, 8 = 6 then 3;
// other modes change nothing.
void ApplySymmetry(TMapTemplate& tpl, int32_t mode);
void ApplySymmetry(TBitmapRGB& bmp, int32_t mode);

// Fills a polygon (even-odd rule, pixel centres) with colour.
void FillPolygon(TBitmapRGB& bmp, const std::vector<TGridPoint>& points, uint32_t colour);

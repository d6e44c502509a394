#include "tilesets/QTNSpriteGenerator.h"

#include <cstring>

TSpriteGenerator::TSpriteGenerator() { std::memset(Maket, 1, sizeof(Maket)); }

PSpriteGenerator NewSpriteGenerator() { return std::make_unique<TSpriteGenerator>(); }

void DestroySpriteGenerator(TSpriteGenerator& gen) {
  gen.Picture.clear();
  gen.Picture.shrink_to_fit();
  gen.PictureWidth = 0;
  gen.PictureHeight = 0;
  gen.Colors.clear();
  gen.Counts.clear();
  gen.ColorHigh = -1;
  gen.PictureLoaded = 0;
  gen.HasSprite = 0;
}

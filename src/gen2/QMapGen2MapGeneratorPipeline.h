#pragma once
// dorwick's generation pipeline: the selected template of a settings object
// becomes a finished map (classes, shore bands, relief, tile types, tiles,
// variants, obstacles) written as a WRL or WRX file.
#include <string>

#include "gen2/QMapGen2MapGenerator.h"
#include "platform/Interfaces.h"
#include "tilesets/QTNSpriteCollection.h"
#include "tilesets/QTNSpriteGenerator.h"

// How a run ended: the map was written, the run was stopped (by gen.Stop or
// the progress; nothing written), the output format names no writer (the
// run went to its end and wrote nothing), or nothing was written for the
// reason in Message (no tileset, a size outside the accepted range, no
// template, a failed write).
enum class TGenerateOutcome : uint8_t { Written, Stopped, NoOutputFormat, Failed };
struct TGenerateResult {
  TGenerateOutcome Outcome = TGenerateOutcome::Written;
  std::string Message;  // Failed: why nothing was written
};

// Turns gen's current template into a map and writes it to gen.FileName
// with the writer of gen.OutputFormat, using the current tileset of
// tilesets. spriteGenerator is the program's shared generator, created here
// when null and kept. progress (may be null) receives "Stage (n/4) p %"
// and is asked to process pending messages; with a progress, a set gen.Stop
// (or progress->StopRequested()) ends the run at the next report without
// writing anything. The run keeps to the settings, the template and the
// tileset it began with: settings changed while the progress processes
// messages are put back at once, and a change of the current tileset is not
// seen.
[[nodiscard]] TGenerateResult GenerateMap(TMapGen2& gen, TTilesetCollection* tilesets,
                                          PSpriteGenerator& spriteGenerator, IProgress* progress);

// The variation passes (4, 6 or 8 for gen.Quality 0, 1, 2): each pass adds
// every tile type's cell count to its Uses, then every type with Uses over
// 20 gets a variant (a fresh composition of its class mask with tileset)
// that takes each of its cells with chance 1/2, and its Uses restart at 0.
void AddVariationPasses(TMapGen2& gen, const TTileset& tileset);

// Places one random obstacle of tileset near cell (map cells, 0-based): the
// first free position within radius, searched ring by ring. sizeLimit > 0
// redraws obstacles of more than sizeLimit + 1 tiles up to 11 times.
void PlaceObstacle2(TMapGen2& gen, const TTileset& tileset, TGridPoint cell, int32_t radius, int32_t sizeLimit);

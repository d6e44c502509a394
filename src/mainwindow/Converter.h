#pragma once
// The map converter's rules that need no window: the names of the outputs,
// the outputs of the custom format and of the VRD file set, the folder of
// processed maps and the files that deleting a map removes.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mapmodel/QTNKvoMap.h"

// The suffix edits of the outputs, with their start texts.
struct TOutputSuffixes {
  std::string Header = ".header";
  std::string Minimap = ".minimap";
  std::string Cells = ".map";
  std::string Pass = ".passtable";
  std::string Sprites = ".sprites";  // also the pass grid and the whole-map pictures
  std::string Palette = ".palette";
};

// The name of each output, without the extension its writer adds.
struct TOutputNames {
  std::string Header, Minimap, Cells, Pass, Sprites, Cfg, Palette;
};

// item + each suffix; the cfg name is item alone. The item keeps its
// extension: "a.wrl" gives the header name "a.wrl.header".
TOutputNames OutputNames(const std::string& item, const TOutputSuffixes& suffixes);

// The outputs of the custom format, in the order they are written.
enum TCustomOutput : uint8_t {
  kHeaderDat,     // N(header) + ".dat"
  kMinimapDat,    // N(minimap) + ".dat"
  kMinimapBmp,    // N(minimap) + ".bmp"
  kMinimapPng,    // N(minimap) + ".png"
  kCellsDat,      // N(cells) + ".dat"
  kPassDat,       // N(pass) + ".dat"
  kSpritesDat,    // N(sprites) + ".dat"
  kSpritesBmp,    // N(sprites) + ".bmp"
  kSpritesPng,    // N(sprites) + ".png"
  kCfgFile,       // N(cfg) + ".cfg"
  kPassGridTxt,   // N(sprites) + ".txt"
  kMapBmp,        // N(sprites) + "Map.bmp"
  kMapPng,        // N(sprites) + "Map.png"
  kMapJpeg,       // N(sprites) + "Map.Jpg"
  kMoveMap,       // the map file moved into MoveFolder
  kPalettePal,    // N(palette) + ".pal"
  kCustomOutputs
};

struct TConvertSettings {
  std::array<bool, kCustomOutputs> Write{};  // the ticked boxes
  TOutputNames Names;
  bool SpritesGrid = false;   // sprite sheets with a one-pixel grid
  int32_t SpritesPerRow = 10; // of the sheets
  int32_t MapPictureStepBar = 60;  // 1..64: the whole-map pictures use step 64 - position (0 counts as 1)
  int32_t JpegQuality = 75;
  std::string MoveFolder = "KvoMaps/";  // below the folder written into, as MoveFolderName gives it
};

// The step of the whole-map pictures for a position of the step bar.
uint8_t MapPictureStep(int32_t barPosition);

// Asked before a move replaces a file of the same name: true replaces it.
using TMayReplace = std::function<bool(const std::string& target)>;

// Writes every ticked output of gm into dir (ending with a separator), in
// the order of TCustomOutput. The cfg file names the cell grid, the sprite
// sheet, the pass table and the minimap picture, whether or not they are
// written. The move takes dir + gm.FileName into dir + MoveFolder (created
// when missing) when that file exists. Returns the failures, one per output
// that was not written; outputs that fail do not stop the others.
std::vector<std::string> WriteCustomFormat(TKvoMap& gm, const TConvertSettings& settings, const std::string& dir,
                                           const TMayReplace& mayReplace);

// The five files of a VRD map into dir: the minimap picture (BMP), the cell
// grid, the pass table, the sprite sheet (BMP, SpritesPerRow a row) and the
// cfg file naming them. Returns the failures.
std::vector<std::string> WriteVrdFileSet(TKvoMap& gm, const TConvertSettings& settings, const std::string& dir);

// The folder of processed maps from the text typed for it: backslashes
// become '/' (in this typed text only) and a trailing '/' is added; an
// empty text names the folder itself ("").
std::string MoveFolderName(const std::string& typed);

// The name without its last extension ("m.wrl" -> "m"; a name whose only
// dot is its first character keeps it).
std::string NameStem(const std::string& name);

// What deleting the map name of a folder removes, of the folder's files
// listed: the file of exactly that name, and every file whose name begins
// literally with the stem of name + "Preview." (its previews). Wildcard
// characters in names are plain characters here.
std::vector<std::string> MapFilesToDelete(const std::vector<std::string>& folderFiles, const std::string& name);

/*
 * Turns one loaded map into files on disk and settles the names involved. OutputNames builds the
 * stems that travel in TConvertSettings, and the two Write functions add folder and extension and
 * hand the map to the exporters. An exporter answers with an empty text on success or a message on
 * failure; Keep gathers the messages, so one bad output leaves the rest running. The last
 * functions work on plain strings and touch no file.
 */
#include "mainwindow/Converter.h"

#include <algorithm>

#include "mainwindow/MoveFile.h"
#include "mapmodel/QTNKvoMapExports.h"
#include "mapmodel/QTNKvoMapRender.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"

TOutputNames OutputNames(const std::string& item, const TOutputSuffixes& s) {
  // The values are matched to TOutputNames by position, so they have to follow the order of its
  // fields; the bare item lands in Cfg.
  return {item + s.Header, item + s.Minimap, item + s.Cells, item + s.Pass, item + s.Sprites, item, item + s.Palette};
}

uint8_t MapPictureStep(int32_t barPosition) {
  // Position 60 gives 4 and position 10 gives 54. Clamping comes before the cast, so position 70
  // gives 0 rather than -6 wrapped to 250.
  return RenderStep(static_cast<uint8_t>(std::clamp(64 - barPosition, 0, 64)));
}

namespace {

void Keep(std::vector<std::string>& failures, const std::string& failure) {
  if (!failure.empty()) failures.push_back(failure);
}

std::string WriteMinimapPicture(TKvoMap& gm, const std::string& path, bool png) {
  const std::shared_ptr<TBitmap8> picture = MinimapBitmap(gm);
  // Without a picture there is nothing to save, so the message names the path that was to be
  // written.
  if (!picture) return Msg(TMsg::MinimapPictureFailed, {path});
  return png ? SaveBitmapPNG(gm, *picture, path) : SaveBitmapFile(gm, *picture, path);
}

std::string WriteCfg(const TKvoMap& gm, const TOutputNames& n, const std::string& dir) {
  // The parts are named without dir, as they lie beside the cfg file; just the cfg's own path
  // carries it.
  return WriteDescriptionFile(gm, "112", "112", n.Cells + ".dat", n.Sprites + ".bmp", n.Pass + ".dat",
                              n.Minimap + ".bmp", dir + n.Cfg + ".cfg");
}

std::string MoveMap(const TKvoMap& gm, const TConvertSettings& s, const std::string& dir,
                    const TMayReplace& mayReplace) {
  const std::string folder = dir + s.MoveFolder;
  // The folder is made before the map file is looked for, so it can appear even when nothing is
  // moved.
  if (!DirectoryExists(folder) && !ForceDirectories(folder)) return Msg(TMsg::CannotCreateFolder, {folder});
  const std::string source = dir + gm.FileName;
  // No map file to move is not a failure: the empty text counts as success.
  if (gm.FileName.empty() || !FileExists(source)) return "";
  return MoveFileToFolder(source, folder, mayReplace);
}

}  // namespace

std::vector<std::string> WriteCustomFormat(TKvoMap& gm, const TConvertSettings& s, const std::string& dir,
                                           const TMayReplace& mayReplace) {
  std::vector<std::string> failures;
  const TOutputNames& n = s.Names;
  const uint8_t step = MapPictureStep(s.MapPictureStepBar);
  // With the grid ticked the format name becomes "spritesBMP1" or "spritesPNG1".
  const std::string sheet = s.SpritesGrid ? "1" : "";
  for (int out = 0; out < kCustomOutputs; ++out) {
    if (!s.Write[out]) continue;
    switch (out) {
      case kHeaderDat: Keep(failures, WriteHeaderFile(gm, gm.Header, dir + n.Header + ".dat")); break;
      case kMinimapDat: Keep(failures, WriteMinimapFile(gm, gm.Minimap, dir + n.Minimap + ".dat")); break;
      case kMinimapBmp: Keep(failures, WriteMinimapPicture(gm, dir + n.Minimap + ".bmp", false)); break;
      case kMinimapPng: Keep(failures, WriteMinimapPicture(gm, dir + n.Minimap + ".png", true)); break;
      case kCellsDat: Keep(failures, WriteCellsFile(gm, gm.Cells, dir + n.Cells + ".dat")); break;
      case kPassDat: Keep(failures, WriteDatPart(gm, "passtable", dir + n.Pass + ".dat")); break;
      case kSpritesDat: Keep(failures, WriteDatPart(gm, "spritesDAT", dir + n.Sprites + ".dat")); break;
      case kSpritesBmp:
        Keep(failures, ExportSprites(gm, "spritesBMP" + sheet, s.SpritesPerRow, dir + n.Sprites + ".bmp"));
        break;
      case kSpritesPng:
        Keep(failures, ExportSprites(gm, "spritesPNG" + sheet, s.SpritesPerRow, dir + n.Sprites + ".png"));
        break;
      case kCfgFile: Keep(failures, WriteCfg(gm, n, dir)); break;
      case kPassGridTxt: Keep(failures, ExportSprites(gm, "PassGrid", s.SpritesPerRow, dir + n.Sprites + ".txt")); break;
      case kMapBmp: Keep(failures, SaveMapBMP(gm, dir + n.Sprites + "Map.bmp", step)); break;
      case kMapPng: Keep(failures, SaveMapPNG(gm, dir + n.Sprites + "Map.png", step)); break;
      case kMapJpeg:
        // The quality is limited before it is narrowed to a byte: 300 becomes 100, where a bare
        // cast would give 44. The path goes in without an extension.
        Keep(failures, SaveMapJPEG(gm, dir + n.Sprites + "Map", step,
                                   static_cast<uint8_t>(std::clamp(s.JpegQuality, 0, 100))));
        break;
      case kMoveMap: Keep(failures, MoveMap(gm, s, dir, mayReplace)); break;
      case kPalettePal: Keep(failures, WritePaletteFile(gm, gm.Palette, dir + n.Palette + ".pal")); break;
    }
  }
  return failures;
}

// Neither the ticked boxes nor SpritesGrid count here: the set is fixed and its sheet has no grid.
std::vector<std::string> WriteVrdFileSet(TKvoMap& gm, const TConvertSettings& s, const std::string& dir) {
  std::vector<std::string> failures;
  const TOutputNames& n = s.Names;
  Keep(failures, WriteMinimapPicture(gm, dir + n.Minimap + ".bmp", false));
  Keep(failures, WriteCellsFile(gm, gm.Cells, dir + n.Cells + ".dat"));
  Keep(failures, WriteDatPart(gm, "passtable", dir + n.Pass + ".dat"));
  Keep(failures, ExportSprites(gm, "spritesBMP", s.SpritesPerRow, dir + n.Sprites + ".bmp"));
  Keep(failures, WriteCfg(gm, n, dir));
  return failures;
}

std::string MoveFolderName(const std::string& typed) {
  // Returning early keeps an empty text from becoming "/".
  if (typed.empty()) return "";
  std::string folder = typed;
  std::replace(folder.begin(), folder.end(), '\\', '/');
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string NameStem(const std::string& name) {
  const size_t dot = name.rfind('.');
  // "a.b.wrl" gives "a.b", and ".wrl" stays whole instead of becoming empty.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::vector<std::string> MapFilesToDelete(const std::vector<std::string>& folderFiles, const std::string& name) {
  std::vector<std::string> doomed;
  // For "m.wrl" the prefix is "mPreview.", which takes "mPreview.png" but leaves "m2Preview.png"
  // alone.
  const std::string previews = NameStem(name) + "Preview.";
  for (const std::string& file : folderFiles)
    if (file == name || file.starts_with(previews)) doomed.push_back(file);
  return doomed;
}

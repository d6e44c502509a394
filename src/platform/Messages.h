#pragma once
// The programs' own messages: one id per message, its text in English,
// Russian and the Russian slang variant, with numbered places %1 .. %9 for
// its arguments (file names, figures, other messages). Code formats a message
// in the message language, which the program sets (dorwick Russian at start,
// kelvane whatever its language setting holds) and which is English until
// then; the language may be read and set from any thread. A '%' that is not
// followed by a digit 1..9 is plain text.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

enum class TLanguage : uint8_t { English = 0, Russian = 1, Slang = 2 };
inline constexpr int kMessageLanguageCount = 3;

void SetMessageLanguage(TLanguage language);
TLanguage MessageLanguage();
// A program's language number (0 English, 1 Russian, 2 slang) as a message
// language; any other number gives English.
TLanguage LanguageOfNumber(unsigned number);

enum class TMsg : uint16_t {
  // platform
  CannotOpenFile,
  CannotOpenFileBecause,
  CannotReadFile,
  FileTooLarge,
  CannotWriteFile,
  CannotWriteFileBecause,
  CannotReplaceFile,
  FileNotFound,
  ErrnoNoSuchFile,
  ErrnoAccessDenied,
  ErrnoNoSpace,
  ErrnoReadOnly,
  ErrnoIsFolder,
  ErrnoNameTooLong,
  EncoderFailure,
  EncoderOutOfMemory,
  PictureEmpty,
  PictureSizeUnsupported,
  PictureRowsMissing,
  PictureSizeMismatch,
  NotBmpShort,
  NotBmpSignature,
  BmpHeaderUnsupported,
  BmpDamaged,
  BmpNoSize,
  BmpTableOutside,
  BmpPixelsInsideHeaders,
  BmpPixelsOutside,
  BmpTooManyColours,
  // tilesets
  ObstacleNotAdded,
  ObstacleNeedsSize,
  ObstacleTooLarge,
  ObstacleNoTile,
  ObstacleTileOutside,
  ObstacleFromPictureSize,
  ObstacleSquaresOutside,
  TilesetViewTooLarge,
  TilesetFileDamaged,
  TilesetEndsInHeader,
  TilesetEndsBeforeCount,
  TilesetClaimsCount,
  TilesetRecordDamaged,
  TilesetFileTooMuchMemory,
  TilesetFileSkipped,
  TilesetNotSaved,
  TilesetNotSavedTooLarge,
  TilesetsWouldNotLoad,
  AllTilesetsWouldNotLoad,
  TilesetNeedsName,
  TilesetNameTaken,
  TilesetNeedsFileName,
  TilesetFileNameHasFolder,
  TilesetCannotRename,
  NoPictureLoaded,
  // mapmodel
  WrxEndBlockMissing,
  ShadingPaletteNotReady,
  MapHasNoSprites,
  NothingToRender,
  NotMapFileShort,
  WrxDamaged,
  WrxEndsInsideBlock,
  WrxBlockDamaged,
  WrxTooManyMaps,
  WrxTextsLongerThanBlock,
  WrxAttachedLongerThanBlock,
  WrxBlockTooShort,
  WrxGridLength,
  WrxPaletteLength,
  WrxEntryCount,
  WrxTilesPastEnd,
  WrxTooManyTiles,
  WrxMapTooLarge,
  WrxTilesMissing,
  WrxAttachmentTooLarge,
  GameMapCellTile,
  GameMapTooManySprites,
  GameMapTilesMissing,
  AttachmentEndsEarly,
  AttachmentsFileChanged,
  NoAttachmentSelected,
  AttachmentNoWrxRead,
  AttachmentNotFound,
  WrlTooShortForHeader,
  WrlEndsInsideImage,
  WrlEndsInsideImageNeeds,
  WrlNoCompleteImage,
  MapFileDamaged,
  NotGameMapTooLarge,
  WrlImageCutShort,
  CannotReadMapFile,
  SheetPerRowTooSmall,
  SheetTooLarge,
  NoSpriteGenerator,
  SpriteNotInMap,
  // generator
  HandOverTooManyTiles,
  SourceNoSketch,
  SourceNoBackupName,
  NotMapSource,
  SourceEndsBeforeSizes,
  SourceSizesOutOfRange,
  SourceBadCode,
  SourceRunsCover,
  SourceNotFound,
  SnapshotNoBackupName,
  CacheShorterThanCount,
  CacheEntriesDoNotFit,
  JtFolderOutside,
  CannotCreateFolder,
  NoWorkFolderName,
  CannotFlushFolder,
  CannotMoveFile,
  JtNoCompiledMap,
  JtGridMismatch,
  JtCellNamesNoTile,
  JtNoSpriteName,
  JtNoFreeMapName,
  JtNoGeneratorOrMap,
  JtMapNameNotFileName,
  JtDeclined,
  CompileBusy,
  SaveFileTooShort,
  SaveFileNotFound,
  SaveFileTooShortBytes,
  SaveFileUnreadable,
  TilesetNoLandSprites,
  TilesetNoWaterSprites,
  TilesetNoTerrainSprites,
  PreviewLacksTerrain,
  // gen2
  MapCellBlockShort,
  MapCellBlockFewer,
  MapTileBlockShort,
  MapTilesBeyond,
  MapTileBlockFewer,
  MapTilePictureCut,
  MapTilePictureMissing,
  MapTilePictureBad,
  MapTileBlockCutAt,
  MapMinimapShort,
  MapMinimapFewer,
  MapMinimapPictureEmpty,
  MapMinimapPictureBad,
  MapPaletteShort,
  MapBlockBad,
  MapEndsInSizes,
  MapWrlBodyEnds,
  NotWrlDmoWrx,
  MapFileDamagedBecause,
  TheMapFile,
  MapSizeOutside,
  MapLargerThanShown,
  MapNotWrittenBecause,
  NoCurrentTilesetNotWritten,
  TileMapSmaller,
  CellHasNoTileType,
  TooManyTileTypes,
  TileTypeMissing,
  NoTemplateSelected,
  MapViewTooLarge,
  PictureKindUnknown,
  PictureUnsupported,
  PicturePastEnd,
  // mainwindow
  TypeMapFileName,
  MinimapPictureFailed,
  FileCopiedNotRemoved,
  MoveTargetNotFile,
  CannotMoveFileTo,
  BmpLargerThanPicture,
  MapCompleteNotSaved,
  ReplaceExistingFile,
  AnswerYes,
  AnswerNo,
  NoGameMapOf,
  CannotDeleteFile,
  MapHasNoFileName,
  OptimizedNotSaved,
  SaveGameTooShortForTable,
  ObstacleTooLargeToDraw,
  MapNoFileNameToUpdate,
  PictureNotRead,
  Count  // the number of messages
};

// One argument: a text, or an integer written in decimal.
class TMsgArg {
 public:
  TMsgArg(std::string_view text) : text_(text) {}
  TMsgArg(const std::string& text) : text_(text) {}
  TMsgArg(const char* text) : text_(text ? text : "") {}
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  TMsgArg(T number) : text_(std::to_string(number)) {}
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// The message in the message language.
std::string Msg(TMsg id, std::initializer_list<TMsgArg> args = {});
// The message in the given language.
std::string MsgIn(TLanguage language, TMsg id, std::initializer_list<TMsgArg> args = {});

// The table itself: Arguments is how many places the texts have; a null
// Slang text means the Russian one.
struct TMessageRow {
  TMsg Id;
  uint8_t Arguments;
  const char* English;
  const char* Russian;
  const char* Slang;
};
std::span<const TMessageRow> MessageRows();
// The text of id in language before its places are filled.
std::string_view MessageText(TLanguage language, TMsg id);
// text with %1 .. %9 replaced by args (places without an argument stay).
std::string FillPlaces(std::string_view text, std::span<const TMsgArg> args);

#pragma once
// Photo maps: one large 256-colour picture cut into 112 x 112 squares, each
// its own tile of a new game map in the palette of the map shown.
#include <cstdint>
#include <functional>
#include <string>

#include "mapmodel/QTNKvoMap.h"
#include "platform/Bitmap.h"
#include "platform/Interfaces.h"

inline constexpr const char* kPhotoSizeMessage = "Picture size must be 7168x7168 or 3584x3584 pixels";

// The two picture sizes: 64-pixel squares at scale 1, or 32-pixel squares
// shown at double size.
inline constexpr int32_t kPhotoSideFull = 7168;
inline constexpr int32_t kPhotoSideHalf = 3584;

// Reads only the headers of the BMP file path: "" and side (7168 or 3584)
// when it is an uncompressed 8-bit picture of side x side pixels (bottom-up
// or top-down) and the file is not larger than such a picture can be;
// kNot256ColorBmp for another kind of file, kPhotoSizeMessage for another
// size, or a message naming a file that cannot be read.
std::string CheckPhotoPicture(const std::string& path, int32_t& side);

struct TPhotoMapRun {
  PKvoMap Map;              // the new map (Loaded, written or not); null when refused
  std::string SaveFailure;  // why its file was not written; "" when it was
  int32_t FileSize = 0;     // bytes written
};

// Makes the photo map of the picture file in mapPalette and writes it as
// folder + the picture's name without extension + ".wrl". The picture is
// checked before a pixel is read, loaded ("Loading n %" on progress), its
// colours fitted into the free entries of mapPalette ("Processing n %"),
// and cut row by row ("Make map n %" before each of the 112 rows, with the
// window's pending events processed). Sprite n lies at row n div 112,
// column n mod 112 and shows that square (pass type land); its cell is that
// cell and the minimap takes its pixel at row 32, column 32. The map's
// FileName is the file written ("<name>.wrl"), also when it was not written.
//
// A refusal (file, kind or size of the picture, colours that do not fit)
// goes to messages and gives no map. log receives the lines of the photo
// log: "Loading file <name> ...", "Load complete. Compiling map...", and
// "Map complete. Saved to file <name>.wrl. File size: <n> bytes" or why the
// map was not saved. Memory: the file and the picture while loading, then
// the picture and the 12,544 sprites.
TPhotoMapRun MakePhotoMap(const std::string& picture, const TPalette& mapPalette, const std::string& folder,
                          IProgress* progress, IMessageSink* messages,
                          const std::function<void(const std::string&)>& log);

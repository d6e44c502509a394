#pragma once
// Test-side picture decoders (libpng, libjpeg) for checking written files.
#include <string>

#include "platform/Bitmap.h"

// Reads an 8-bit paletted PNG into indexes and palette; "" on success.
std::string LoadPNG8(const std::string& path, TBitmap8& out);
// Reads any PNG or JPEG as 24-bit colour; "" on success.
std::string LoadPNGRGB(const std::string& path, TBitmapRGB& out);
std::string LoadJPEGRGB(const std::string& path, TBitmapRGB& out);
// Largest difference of one colour channel between two pictures of one size
// (-1 when the sizes differ).
int MaxChannelDifference(const TBitmapRGB& a, const TBitmapRGB& b);
// The colours of an 8-bit picture through its palette.
TBitmapRGB ExpandToRGB(const TBitmap8& bitmap);

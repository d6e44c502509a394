/*
 * Bounds-checked reading and appending of little-endian data. A read first asks Has, then advances
 * pos_; a failed one leaves pos_ in place and sets a flag that later successful reads do not
 * clear.
 */
#include "platform/Streams.h"

#include <cstring>

// The end itself is a valid position, with nothing left to read.
bool TByteReader::Seek(size_t pos) {
  if (pos > size_) return Fail();
  pos_ = pos;
  return true;
}

bool TByteReader::Skip(size_t n) {
  if (!Has(n)) return Fail();
  pos_ += n;
  return true;
}

uint8_t TByteReader::ReadU8() {
  if (!Has(1)) { Fail(); return 0; }
  return data_[pos_++];
}

uint16_t TByteReader::ReadU16() {
  if (!Has(2)) { Fail(); return 0; }
  uint16_t v = GetU16(data_ + pos_);
  pos_ += 2;
  return v;
}

uint32_t TByteReader::ReadU32() {
  if (!Has(4)) { Fail(); return 0; }
  uint32_t v = GetU32(data_ + pos_);
  pos_ += 4;
  return v;
}

bool TByteReader::ReadBytes(void* dst, size_t n) {
  if (!Has(n)) return Fail();
  if (n) std::memcpy(dst, data_ + pos_, n);
  pos_ += n;
  return true;
}

// The span points into the reader's source bytes, so it is valid only as long as they are.
std::span<const uint8_t> TByteReader::Take(size_t n) {
  if (!Has(n)) { Fail(); return {}; }
  std::span<const uint8_t> s(data_ + pos_, n);
  pos_ += n;
  return s;
}

void TByteWriter::WriteU16(uint16_t v) {
  buf_.push_back(v & 0xFF);
  buf_.push_back(v >> 8);
}

void TByteWriter::WriteU32(uint32_t v) {
  for (int i = 0; i < 4; ++i) buf_.push_back((v >> (8 * i)) & 0xFF);
}

// The source must not lie in buf_, since the insert may move it.
void TByteWriter::WriteBytes(const void* src, size_t n) {
  if (!n) return;
  const auto* p = static_cast<const uint8_t*>(src);
  buf_.insert(buf_.end(), p, p + n);
}

// Does nothing when the four bytes would run past what is already written; it never extends the
// buffer.
void TByteWriter::PatchU32(size_t pos, uint32_t v) {
  if (pos + 4 <= buf_.size()) PutU32(buf_.data() + pos, v);
}

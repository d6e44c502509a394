#pragma once
// Little-endian byte streams. TByteReader never reads past its end: a read
// that does not fit fails, leaves the destination untouched (zero for the
// scalar reads) and sets Failed(), so a parser can check once at the end.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TByteReader {
 public:
  TByteReader() = default;
  TByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit TByteReader(std::span<const uint8_t> s) : data_(s.data()), size_(s.size()) {}
  explicit TByteReader(const std::vector<uint8_t>& v) : data_(v.data()), size_(v.size()) {}

  size_t Size() const { return size_; }
  size_t Position() const { return pos_; }
  size_t Remaining() const { return size_ - pos_; }
  bool AtEnd() const { return pos_ >= size_; }
  bool Failed() const { return failed_; }
  // True when n more bytes can be read.
  bool Has(size_t n) const { return n <= Remaining(); }

  // Moves to an absolute position; a position past the end fails.
  bool Seek(size_t pos);
  bool Skip(size_t n);

  uint8_t ReadU8();
  uint16_t ReadU16();
  uint32_t ReadU32();
  int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
  int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
  // Copies n bytes to dst; on a short stream copies nothing and fails.
  bool ReadBytes(void* dst, size_t n);
  // A view of the next n bytes (empty and failed when they are not there).
  std::span<const uint8_t> Take(size_t n);
  const uint8_t* Data() const { return data_; }

 private:
  bool Fail() { failed_ = true; return false; }
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
  bool failed_ = false;
};

class TByteWriter {
 public:
  void WriteU8(uint8_t v) { buf_.push_back(v); }
  void WriteU16(uint16_t v);
  void WriteU32(uint32_t v);
  void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
  void WriteBytes(const void* src, size_t n);
  void WriteBytes(std::span<const uint8_t> s) { WriteBytes(s.data(), s.size()); }
  void WriteString(const std::string& s) { WriteBytes(s.data(), s.size()); }
  // Overwrites 4 bytes at an earlier position (length fields written after the body).
  void PatchU32(size_t pos, uint32_t v);
  void Reserve(size_t n) { buf_.reserve(n); }

  size_t Size() const { return buf_.size(); }
  const std::vector<uint8_t>& Bytes() const { return buf_; }
  std::vector<uint8_t>& Bytes() { return buf_; }
  std::vector<uint8_t> Take() { return std::move(buf_); }

 private:
  std::vector<uint8_t> buf_;
};

inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void PutU16(uint8_t* p, uint16_t v) { p[0] = v & 0xFF; p[1] = v >> 8; }
inline void PutU32(uint8_t* p, uint32_t v) {
  p[0] = v & 0xFF; p[1] = (v >> 8) & 0xFF; p[2] = (v >> 16) & 0xFF; p[3] = v >> 24;
}

#pragma once
// File helpers. Paths are UTF-8; folders given as "dir" arguments end with a
// separator ('/' here; '\\' is accepted wherever a name is split).
#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Size in bytes, or -1 when the file cannot be examined.
int64_t FileSize(const std::string& path);

// The name part after the last '/' or '\\'.
std::string ExtractFileName(const std::string& path);
// Everything up to and including the last '/' or '\\' (empty when none).
std::string ExtractFilePath(const std::string& path);
// The extension with its dot ("" when the name part has none).
std::string ExtractFileExt(const std::string& path);
// Replaces (or adds, or with "" removes) the extension of the name part.
std::string ChangeFileExt(const std::string& path, const std::string& ext);
// Appends '/' unless the text already ends with a separator or is empty.
std::string IncludeTrailingSeparator(const std::string& dir);

// File names (no folder) of dir matching any of the ';'-separated masks
// ("*.wrl;*.wrx"; '*' and '?' wildcards, case-insensitive), sorted by name
// case-insensitively. Missing folder gives an empty list.
std::vector<std::string> ListFiles(const std::string& dir, const std::string& masks);
bool MatchesMask(const std::string& name, const std::string& mask);

// Reads the whole file; refuses files larger than maxBytes. Returns "" on
// success, else a message naming the file.
[[nodiscard]] std::string ReadWholeFile(const std::string& path, std::vector<uint8_t>& out,
                                        uint64_t maxBytes = uint64_t(1) << 31);

// Why a system call failed: the common reasons in the message language, the
// others as the system words them.
std::string SystemErrorText(int error);
std::string SystemErrorText(const std::error_code& ec);

bool ForceDirectories(const std::string& dir);
bool DeleteFileIfExists(const std::string& path);

// Writes bytes to path atomically: into a temporary file beside it, flushed,
// then renamed over the target. On failure the previous file is untouched and
// the temporary file is removed. Returns "" on success, else a message.
[[nodiscard]] std::string WriteFileAtomic(const std::string& path, const void* data, size_t size);
[[nodiscard]] inline std::string WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& b) {
  return WriteFileAtomic(path, b.data(), b.size());
}

// Streaming form of WriteFileAtomic for large outputs written piece by piece.
// Nothing replaces the target until Commit() succeeds; destroying an
// uncommitted writer removes the temporary file.
class TSafeFileWriter {
 public:
  explicit TSafeFileWriter(const std::string& path);
  ~TSafeFileWriter();
  TSafeFileWriter(const TSafeFileWriter&) = delete;
  TSafeFileWriter& operator=(const TSafeFileWriter&) = delete;

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  bool Write(const void* data, size_t size);
  FILE* Handle() { return file_; }  // for encoders that write to a FILE*
  // Flushes, closes and renames; returns "" or the first error met.
  [[nodiscard]] std::string Commit();

 private:
  void Discard();
  std::string path_, temp_, error_;
  FILE* file_ = nullptr;
};

/*
 * Handles path text, file and folder queries, mask-filtered listings, and whole-file reading and
 * writing. System error numbers are turned into message text by SystemErrorText, which the reader
 * and the writer share through ErrnoText. Atomic writing runs in a fixed order: the
 * TSafeFileWriter constructor opens a temporary file, Write appends to it, and Commit flushes,
 * closes and renames it. The first failure stays in error_ and makes the later steps skip their
 * work, while a non-null file_ means a temporary file is still open and must be removed.
 */
#include "platform/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <unistd.h>

#include "platform/Messages.h"

namespace fs = std::filesystem;

namespace {

size_t LastSeparator(const std::string& p) {
  size_t a = p.find_last_of("/\\");
  return a;
}

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Both texts are compared without case. With name "a.wrx.wrl" and mask "*.wrl", the star first
// takes nothing; 'a' fails against '.', so it takes one character, ".wr" then matches but 'x'
// fails against 'l', and the star goes on growing until the last ".wrl" fits.
bool MatchFrom(const char* n, const char* m) {
  // Iterative wildcard match with backtracking on the last '*'.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*n) {
    if (*m == '*') { star = m++; resume = n; continue; }
    if (*m == '?' || std::tolower(static_cast<unsigned char>(*m)) == std::tolower(static_cast<unsigned char>(*n))) {
      ++m; ++n; continue;
    }
    // Only the latest '*' is retried: it swallows one more character of the name and the mask
    // restarts just after it.
    if (star) { m = star + 1; n = ++resume; continue; }
    return false;
  }
  while (*m == '*') ++m;
  return *m == 0;
}

std::string ErrnoText() { return SystemErrorText(errno); }

}  // namespace

std::string SystemErrorText(int error) {
  switch (error) {
    case ENOENT: return Msg(TMsg::ErrnoNoSuchFile);
    case EACCES:
    case EPERM: return Msg(TMsg::ErrnoAccessDenied);
    case ENOSPC: return Msg(TMsg::ErrnoNoSpace);
    case EROFS: return Msg(TMsg::ErrnoReadOnly);
    case EISDIR: return Msg(TMsg::ErrnoIsFolder);
    case ENAMETOOLONG: return Msg(TMsg::ErrnoNameTooLong);
    default: return std::strerror(error);
  }
}

std::string SystemErrorText(const std::error_code& ec) {
  // Only values of these two categories are read as errno numbers; another category may use the
  // same number for something else, so its own message is used.
  const bool numbered = ec.category() == std::generic_category() || ec.category() == std::system_category();
  return numbered ? SystemErrorText(ec.value()) : ec.message();
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

bool DirectoryExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(fs::path(path), ec);
}

int64_t FileSize(const std::string& path) {
  std::error_code ec;
  auto s = fs::file_size(fs::path(path), ec);
  return ec ? -1 : static_cast<int64_t>(s);
}

std::string ExtractFileName(const std::string& path) {
  size_t s = LastSeparator(path);
  return s == std::string::npos ? path : path.substr(s + 1);
}

std::string ExtractFilePath(const std::string& path) {
  size_t s = LastSeparator(path);
  return s == std::string::npos ? std::string() : path.substr(0, s + 1);
}

std::string ExtractFileExt(const std::string& path) {
  std::string name = ExtractFileName(path);
  size_t d = name.rfind('.');
  return d == std::string::npos ? std::string() : name.substr(d);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  size_t s = LastSeparator(path);
  size_t start = s == std::string::npos ? 0 : s + 1;
  size_t d = path.rfind('.');
  // A dot before the last separator belongs to a folder. In "maps.old/town" the dot is at 4 and
  // the name starts at 9, so the extension is appended instead of cutting the path at "maps".
  if (d == std::string::npos || d < start) return path + ext;
  return path.substr(0, d) + ext;
}

std::string IncludeTrailingSeparator(const std::string& dir) {
  // An empty text stays empty because adding '/' would turn "no folder" into the root folder.
  if (dir.empty() || dir.back() == '/' || dir.back() == '\\') return dir;
  return dir + '/';
}

bool MatchesMask(const std::string& name, const std::string& mask) {
  return MatchFrom(name.c_str(), mask.c_str());
}

std::vector<std::string> ListFiles(const std::string& dir, const std::string& masks) {
  std::vector<std::string> maskList;
  size_t start = 0;
  while (start <= masks.size()) {
    size_t end = masks.find(';', start);
    if (end == std::string::npos) end = masks.size();
    // Empty pieces are dropped, so "*.wrl;;*.wrx" gives two masks and an empty masks text gives
    // none, which lists nothing.
    if (end > start) maskList.push_back(masks.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::string> out;
  std::error_code ec;
  fs::directory_iterator it(fs::path(dir.empty() ? "." : dir), ec);
  if (ec) return out;
  for (const auto& e : it) {
    std::error_code ec2;
    if (!e.is_regular_file(ec2)) continue;
    std::string name = e.path().filename().string();
    for (const auto& m : maskList)
      if (MatchesMask(name, m)) { out.push_back(name); break; }
  }
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    std::string la = Lower(a), lb = Lower(b);
    // Names that differ only in case fall back to the exact comparison, so their order does not
    // depend on how the folder was enumerated.
    return la != lb ? la < lb : a < b;
  });
  return out;
}

std::string ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, uint64_t maxBytes) {
  out.clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Msg(TMsg::CannotOpenFileBecause, {path, ErrnoText()});
  std::string err;
  if (std::fseek(f, 0, SEEK_END) != 0) err = Msg(TMsg::CannotReadFile, {path});
  long size = err.empty() ? std::ftell(f) : -1;
  if (err.empty() && size < 0) err = Msg(TMsg::CannotReadFile, {path});
  // Checked before the resize, so an oversized file is refused without allocating memory for it.
  // The negative size was caught above, which makes the cast sound.
  if (err.empty() && static_cast<uint64_t>(size) > maxBytes) err = Msg(TMsg::FileTooLarge, {path});
  if (err.empty()) {
    std::rewind(f);
    out.resize(static_cast<size_t>(size));
    if (size > 0 && std::fread(out.data(), 1, out.size(), f) != out.size()) {
      err = Msg(TMsg::CannotReadFile, {path});
      out.clear();
    }
  }
  std::fclose(f);
  return err;
}

bool ForceDirectories(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(fs::path(dir), ec);
  // The answer comes from the folder's state and not from ec, so a folder that already existed
  // counts as success.
  return DirectoryExists(dir);
}

bool DeleteFileIfExists(const std::string& path) {
  std::error_code ec;
  fs::remove(fs::path(path), ec);
  // Removing a missing path sets no error, so this returns true for it as well.
  return !ec;
}

// ---- atomic writing ----

TSafeFileWriter::TSafeFileWriter(const std::string& path) : path_(path) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  // Placed beside the target so that the rename stays within one file system. The process id and a
  // random number keep simultaneous writers of the same target apart.
  temp_ = path + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(rng() % 1000000);
  file_ = std::fopen(temp_.c_str(), "wb");
  if (!file_) error_ = Msg(TMsg::CannotWriteFileBecause, {path, ErrnoText()});
}

TSafeFileWriter::~TSafeFileWriter() { Discard(); }

// Does nothing once Commit has cleared file_, so destroying a committed writer leaves the target
// alone.
void TSafeFileWriter::Discard() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
    std::remove(temp_.c_str());
  }
}

bool TSafeFileWriter::Write(const void* data, size_t size) {
  if (!Ok()) return false;
  if (size && std::fwrite(data, 1, size, file_) != size) {
    error_ = Msg(TMsg::CannotWriteFileBecause, {path_, ErrnoText()});
    return false;
  }
  return true;
}

std::string TSafeFileWriter::Commit() {
  if (!file_) return error_.empty() ? Msg(TMsg::CannotWriteFile, {path_}) : error_;
  // The data is forced to disk before the rename, so the target's name is not switched to contents
  // that are still only in memory.
  if (Ok() && (std::fflush(file_) != 0 || fsync(fileno(file_)) != 0))
    error_ = Msg(TMsg::CannotWriteFileBecause, {path_, ErrnoText()});
  // The file is closed even after an earlier error, but a close failure is recorded only when it
  // is the first one.
  if (std::fclose(file_) != 0 && Ok()) error_ = Msg(TMsg::CannotWriteFileBecause, {path_, ErrnoText()});
  file_ = nullptr;
  if (Ok() && std::rename(temp_.c_str(), path_.c_str()) != 0)
    error_ = Msg(TMsg::CannotReplaceFile, {path_, ErrnoText()});
  if (!Ok()) std::remove(temp_.c_str());
  return error_;
}

std::string WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  TSafeFileWriter w(path);
  // The result can be ignored here: a failed write stays in error_, and Commit returns it.
  w.Write(data, size);
  return w.Commit();
}

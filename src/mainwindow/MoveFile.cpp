#include "mainwindow/MoveFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/FileUtils.h"

namespace fs = std::filesystem;

namespace {

std::string CopyThenRemove(const std::string& source, const std::string& target) {
  FILE* in = std::fopen(source.c_str(), "rb");
  if (!in) return "Cannot read the file " + source;
  TSafeFileWriter out(target);
  std::vector<char> chunk(1 << 16);
  bool readFailed = false;
  for (;;) {
    const size_t n = std::fread(chunk.data(), 1, chunk.size(), in);
    if (n > 0 && !out.Write(chunk.data(), n)) break;
    if (n < chunk.size()) {
      readFailed = std::ferror(in) != 0;
      break;
    }
  }
  std::fclose(in);
  if (readFailed) return "Cannot read the file " + source;
  const std::string committed = out.Commit();
  if (!committed.empty()) return committed;
  std::error_code ec;
  if (!fs::remove(fs::path(source), ec))
    return "The file " + source + " was copied to " + target + " but cannot be removed";
  return "";
}

}  // namespace

std::string MoveFileToFolder(const std::string& source, const std::string& folder,
                             const std::function<bool(const std::string& target)>& mayReplace) {
  if (!FileExists(source)) return "The file " + source + " does not exist";
  const std::string target = folder + source.substr(source.rfind('/') + 1);
  std::error_code ec;
  if (fs::exists(fs::path(target), ec)) {
    if (fs::equivalent(fs::path(source), fs::path(target), ec)) return "";
    if (!FileExists(target)) return "Cannot move " + source + ": " + target + " is not a file";
    if (!mayReplace || !mayReplace(target)) return "";
  }
  if (std::rename(source.c_str(), target.c_str()) == 0) return "";
  if (errno != EXDEV) return "Cannot move " + source + " to " + target + ": " + std::strerror(errno);
  return CopyThenRemove(source, target);
}

/*
 * Moves a file by renaming it, or by copying and then deleting the source when the paths lie on
 * different file systems. An empty result means no error, which includes a refused replacement;
 * otherwise the result is a message.
 */
#include "mainwindow/MoveFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/Messages.h"

namespace fs = std::filesystem;

namespace {

std::string CopyThenRemove(const std::string& source, const std::string& target) {
  FILE* in = std::fopen(source.c_str(), "rb");
  if (!in) return Msg(TMsg::CannotReadFile, {source});
  TSafeFileWriter out(target);
  std::vector<char> chunk(1 << 16);
  bool readFailed = false;
  for (;;) {
    const size_t n = std::fread(chunk.data(), 1, chunk.size(), in);
    if (n > 0 && !out.Write(chunk.data(), n)) break;
    // A short read means end of file or an error, and ferror tells them apart.
    if (n < chunk.size()) {
      readFailed = std::ferror(in) != 0;
      break;
    }
  }
  std::fclose(in);
  if (readFailed) return Msg(TMsg::CannotReadFile, {source});
  // The source is deleted only after Commit reports no error, so a failed copy leaves it in place.
  const std::string committed = out.Commit();
  if (!committed.empty()) return committed;
  std::error_code ec;
  if (!fs::remove(fs::path(source), ec))
    return Msg(TMsg::FileCopiedNotRemoved, {source, target});
  return "";
}

}  // namespace

std::string MoveFileToFolder(const std::string& source, const std::string& folder,
                             const std::function<bool(const std::string& target)>& mayReplace) {
  if (!FileExists(source)) return Msg(TMsg::FileNotFound, {source});
  // Without a slash, npos + 1 wraps to 0 and the whole name is kept; folder must already end in a
  // slash.
  const std::string target = folder + source.substr(source.rfind('/') + 1);
  std::error_code ec;
  if (fs::exists(fs::path(target), ec)) {
    if (fs::equivalent(fs::path(source), fs::path(target), ec)) return "";
    if (!FileExists(target)) return Msg(TMsg::MoveTargetNotFile, {source, target});
    if (!mayReplace || !mayReplace(target)) return "";
  }
  if (std::rename(source.c_str(), target.c_str()) == 0) return "";
  if (errno != EXDEV) return Msg(TMsg::CannotMoveFileTo, {source, target, SystemErrorText(errno)});
  return CopyThenRemove(source, target);
}

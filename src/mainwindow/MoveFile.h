#pragma once
// Moving a file into a folder, also across file systems.
#include <functional>
#include <string>

// Moves source into folder (ending with '/', or "" for the current folder)
// under its own name (the part after the last '/'; a backslash is part of
// the name). When the folder already holds a file of that name,
// mayReplace(target) is asked first and false leaves both files as they are
// (""). A folder of that name is never replaced. The file is renamed; where
// that cannot cross file systems it is copied piece by piece through an
// atomic replace and the source removed once the copy is in place. "" when
// moved (or when source and target are the same file), else the failure:
// the source then stays where it was.
std::string MoveFileToFolder(const std::string& source, const std::string& folder,
                             const std::function<bool(const std::string& target)>& mayReplace);

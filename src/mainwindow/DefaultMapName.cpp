/*
 * Probes the disk with rising numbers, 7 as "random_07" and 12 as "random_12", and creates nothing
 * itself.
 */
#include "mainwindow/DefaultMapName.h"

#include "platform/FileUtils.h"

std::string FirstFreeRandomName(const std::string& folder, const std::string& extension) {
  for (unsigned long long n = 0;; ++n) {
    std::string name = "random_" + std::string(n < 10 ? "0" : "") + std::to_string(n);
    if (!FileExists(folder + name + extension)) return name;
  }
}

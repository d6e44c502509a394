#include "mapmodel/QWRXMapBlocks.h"

std::string WrxEndBlockMissing(const std::string& name, uint64_t at) {
  return name + " ends at byte " + std::to_string(at) +
         " before its end block: the blocks read so far are shown, whatever followed is missing";
}

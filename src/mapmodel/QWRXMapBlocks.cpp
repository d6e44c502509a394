/*
 * Builds the messages for WRX files cut short, picking one by where block reading stopped.
 */
#include "mapmodel/QWRXMapBlocks.h"

#include "platform/Messages.h"

std::string WrxEndBlockMissing(const std::string& name, uint64_t at) {
  return Msg(TMsg::WrxEndBlockMissing, {name, at});
}

std::string WrxEndsInsideBlock(const std::string& name, uint64_t length, uint64_t block) {
  return Msg(TMsg::WrxEndsInsideBlock, {name, length, block});
}

// With length 100, stoppedAt 100 reports a missing end block, while 90 reports the block starting
// there as incomplete.
std::string WrxCutNote(const std::string& name, uint64_t length, uint64_t stoppedAt) {
  return stoppedAt >= length ? WrxEndBlockMissing(name, length) : WrxEndsInsideBlock(name, length, stoppedAt);
}

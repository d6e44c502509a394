/*
 * Formats the missing-end-block warning; showing it is left to callers.
 */
#include "mapmodel/QWRXMapBlocks.h"

#include "platform/Messages.h"

// The parser passes the offset just past the last whole block.
std::string WrxEndBlockMissing(const std::string& name, uint64_t at) {
  return Msg(TMsg::WrxEndBlockMissing, {name, at});
}

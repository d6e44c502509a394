// Fuzz target: the map source decoder must refuse or read any bytes without
// crashing; a refused input leaves the held source alone, and a read one has
// the grid its sizes give, holding sketch codes only.
#include <cstdint>
#include <cstdlib>

#include "generator/QKvoGMapGenerator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TMapSource held;
  held.Description = "held";
  held.Scale = 0;
  std::string err = DecodeMapSource({data, size}, held);
  if (err.empty()) {
    const size_t columns = static_cast<size_t>(held.BorderedWidth) * held.Scale + 1;
    const size_t rows = static_cast<size_t>(held.BorderedHeight) * held.Scale + 1;
    if (held.Grid.Columns != static_cast<int32_t>(columns) || held.Grid.Rows != static_cast<int32_t>(rows) ||
        held.Grid.Cells.size() != columns * rows)
      std::abort();
    for (uint8_t c : held.Grid.Cells)
      if (!IsMapSourceCode(c)) std::abort();
  } else if (held.Description != "held" || held.Scale != 0) {
    std::abort();
  }
  return 0;
}

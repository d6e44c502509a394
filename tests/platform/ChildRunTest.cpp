// The child-process runner that the hostile-file tests measure readers with.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "support/ChildRun.h"

TEST(ChildRun, MeasuresTheChildsOwnPeakAndExitCode) {
  constexpr size_t kBytes = 96u << 20;
  TChildRun small = RunInChild([] { return 3; });
  ASSERT_TRUE(small.Exited);
  EXPECT_EQ(small.ExitCode, 3);
  EXPECT_LT(small.PeakGrowthKb, 16 * 1024);

  TChildRun big = RunInChild([] {
    std::unique_ptr<char[]> block(new char[kBytes]);
    std::memset(block.get(), 1, kBytes);
    // Read back through a volatile pointer, so the block cannot be optimised away.
    const volatile char* p = block.get();
    int sum = 0;
    for (size_t i = 0; i < kBytes; i += 4096) sum += p[i];
    return sum == static_cast<int>(kBytes / 4096) ? 0 : 1;
  });
  ASSERT_TRUE(big.Exited);
  EXPECT_EQ(big.ExitCode, 0);
  EXPECT_GE(big.PeakGrowthKb, static_cast<int64_t>(kBytes / 1024) - 1024);
}

// The value buffer grows for a value of any length; when memory for growing
// it is refused, the statement fails with the platform's text.
#include <sys/resource.h>

#include <fstream>

#include "input/reader_harness.h"

namespace tolvane_test {
namespace {

using ValueBufferTest = ReaderTest;

#ifndef TOLVANE_SANITIZED
// Virtual memory the process has now, from /proc/self/statm (in pages).
long address_space_in_use() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  statm >> pages;
  return pages * ::sysconf(_SC_PAGESIZE);
}

[[noreturn]] void read_with_memory_limit(ReaderTest& test, const std::string& data, long extra) {
  struct rlimit limit {};
  limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(address_space_in_use() + extra);
  ::setrlimit(RLIMIT_AS, &limit);
  test.read(data, {"T"});
  std::exit(0);
}
#endif

TEST_F(ValueBufferTest, GrowthRefused) {
#ifdef TOLVANE_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#else
  const std::string data = "'" + std::string(48 << 20, 'v') + "'\n";
  EXPECT_EXIT(read_with_memory_limit(*this, data, 40L << 20), ::testing::ExitedWithCode(2),
              exactly(diagnostic(1, "Cannot allocate memory")));
  // The same value with room to grow is read.
  EXPECT_EXIT(read_with_memory_limit(*this, data, 400L << 20), ::testing::ExitedWithCode(0),
              exactly(""));
#endif
}

}  // namespace
}  // namespace tolvane_test

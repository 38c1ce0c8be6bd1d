// The text report's columns stay apart however wide a figure is.
#include <sstream>

#include "compare_fixture.h"

namespace tolvane::compare_test {
namespace {

TEST(CompareText, AWideFigureKeepsItsColumnApart) {
  // Mean of O 0.0001 / 3, crmse about 0.8: a scatter index of about 24000,
  // wider than its column.
  const std::string observed =
      HEADER + station_line("S") + record(0, "0.0001") + record(6, "0.0000") + record(12, "0.0000");
  const std::string model =
      HEADER + station_line("S") + record(0, "1.0") + record(6, "-1.0") + record(12, "0.5");
  TempDir dir;
  write_file(dir / "o", observed);
  write_file(dir / "m", model);
  const auto run = run_compare(dir, {"o", "m", "--tolerance", "0.1"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);           // the title
  std::getline(lines, line);           // the head
  for (int row = 0; row < 2; ++row) {  // S and all
    ASSERT_TRUE(std::getline(lines, line));
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    ASSERT_EQ(fields.size(), 13u) << line;
    EXPECT_GT(std::stod(fields[6]), 10000) << line;  // si, apart from r before it
  }
}

}  // namespace
}  // namespace tolvane::compare_test

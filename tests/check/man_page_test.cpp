// The man page names every option and every kind of finding the program
// knows (tests/man/render_check.sh checks that it renders cleanly).
#include "check_fixture.h"

namespace tolvane::check_test {
namespace {

TEST(CheckManPage, NamesOptionsAndFindings) {
  const std::string page = read_file(TOLVANE_CHECK_MAN_PAGE);
  EXPECT_NE(page.find(std::string("\"tolvane ") + TOLVANE_CHECK_VERSION + "\""), std::string::npos);
  // Roff writes a hyphen in a name as "\-".
  auto roff = [](std::string_view text) {
    std::string out;
    for (const char c : text) {
      if (c == '-') out += '\\';
      out += c;
    }
    return out;
  };
  for (const char* option : {"--json", "--html", "--help", "--version"}) {
    EXPECT_NE(page.find(roff(option)), std::string::npos) << option;
  }
  for (int k = 0; k < tolvane::check::FINDING_KIND_COUNT; ++k) {
    const std::string name =
        roff(tolvane::check::finding_name(static_cast<tolvane::check::FindingKind>(k)));
    EXPECT_NE(page.find(".B " + name + "\n"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace tolvane::check_test

// The page of --html, opened in a real browser (headless Chromium): it draws
// one chart per station without a console message, shows the findings, and
// shows texts from the files as text, running none of them.
#include "check_fixture.h"

namespace tolvane::check_test {
namespace {

const char* const CHROMIUM = "/usr/bin/chromium";

struct LoadedPage {
  std::string dom;                   // the document after its scripts ran
  std::vector<std::string> console;  // messages the page wrote to the console
};

// Loads the page with no network and no profile of its own, and returns the
// document as the scripts left it and every console message.
LoadedPage load_page(const std::string& page) {
  TempDir profile;
  const ProgramRun run = run_bounded(
      CHROMIUM,
      {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
       "--disable-background-networking", "--disable-component-update", "--disable-sync",
       "--user-data-dir=" + profile.path.string(), "--enable-logging=stderr", "--log-level=0",
       "--dump-dom", "file://" + page},
      profile.path.string(), RunSettings{"", {}, 90});
  EXPECT_EQ(run.status, 0) << run.err;
  LoadedPage loaded;
  loaded.dom = run.out;
  std::istringstream lines(run.err);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(":CONSOLE") != std::string::npos) loaded.console.push_back(line);
  }
  return loaded;
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Every canvas of the page with a drawing surface of some size.
std::size_t drawn_canvases(const std::string& dom) {
  const std::string width = "<canvas width=\"";
  const std::string height = "\" height=\"";
  std::size_t drawn = 0;
  for (std::size_t at = dom.find(width); at != std::string::npos; at = dom.find(width, at + 1)) {
    std::size_t end = 0;
    const int w = std::stoi(dom.substr(at + width.size()), &end);
    const std::size_t next = at + width.size() + end;
    if (dom.compare(next, height.size(), height) != 0) continue;
    if (w > 100 && std::stoi(dom.substr(next + height.size())) > 100) ++drawn;
  }
  return drawn;
}

TEST(CheckPage, BundledExampleInBrowser) {
  if (!tolvane_test::file_exists(CHROMIUM)) GTEST_SKIP() << "chromium is not installed";
  TempDir dir;
  convert_example(dir);
  const ProgramRun run = run_bounded(check_binary(), {"--html", "page.html"}, dir.path.string());
  ASSERT_EQ(run.status, 1) << run.err;
  const LoadedPage page = load_page(dir / "page.html");
  EXPECT_EQ(page.console, std::vector<std::string>{});
  // JAX01, SAV 02 and SAV 03 have charts; CHS04 has no records in any file.
  EXPECT_EQ(count_of(page.dom, "<canvas"), 3u);
  EXPECT_EQ(drawn_canvases(page.dom), 3u);
  EXPECT_NE(page.dom.find("data-charts=\"3\""), std::string::npos);
  EXPECT_EQ(count_of(page.dom, "<p class=\"no-records\">no records</p>"), 1u);
  EXPECT_NE(page.dom.find("<table id=\"findings\">"), std::string::npos);
  EXPECT_EQ(count_of(page.dom, "<td class=\"text kind\">identifier-blank</td>"), 6u);
  EXPECT_EQ(count_of(page.dom, "<td class=\"text kind\">empty-station-last</td>"), 3u);
  // The three files' series of a station share its chart: one legend entry
  // each, naming the variable, the file and its datum.
  for (const char* variable : {"hs", "tp", "watlev"}) {
    const std::string unit = std::string(variable) == "tp" ? " (s)" : " (m)";
    const std::string legend = std::string(">") + variable + unit + " \xc2\xb7 " + variable +
                               "_NDTolvane_NAVD88.IMEDS \xc2\xb7 NAVD88<";
    EXPECT_EQ(count_of(page.dom, legend), 3u) << legend;
  }
}

TEST(CheckPage, HostileTextsShowAsText) {
  if (!tolvane_test::file_exists(CHROMIUM)) GTEST_SKIP() << "chromium is not installed";
  TempDir dir;
  const std::string marker = "document.body.setAttribute('data-owned','1')";
  const std::string title = "</script><script>" + marker + "</script>";
  write_file(dir / "a.IMEDS",
             " % " + title + "\r\n % year month day hour min sec hs (m)\r\n x\r\n" +
                 station_line("JAX01") + records(300) +
                 station_line("<img src=x onerror=alert(1)>") + records(50) + "<script>" + marker +
                 "</script>\r\n" + station_line("</script>"));
  write_file(dir / "b.IMEDS", HEADER + station_line("JAX01") + records(10));
  const ProgramRun run =
      run_bounded(check_binary(), {"--html", "page.html", "a.IMEDS", "b.IMEDS"}, dir.path.string());
  ASSERT_EQ(run.status, 1) << run.err;
  const LoadedPage page = load_page(dir / "page.html");
  EXPECT_EQ(page.console, std::vector<std::string>{});
  EXPECT_EQ(page.dom.find("data-owned=\"1\""), std::string::npos);
  EXPECT_EQ(page.dom.find("<img"), std::string::npos);
  // JAX01 in both files, and the <img ...> station; "</script>" has no records.
  EXPECT_EQ(drawn_canvases(page.dom), 2u);
  // The station table, the index, the map's point and label, its section's
  // title, and the two findings of its lines: the blank in the identifier
  // (station and text) and the unreadable line.
  EXPECT_EQ(count_of(page.dom, "&lt;img src=x onerror=alert(1)&gt;"), 8u);
  EXPECT_GE(count_of(page.dom, "&lt;/script&gt;"), 3u);
  EXPECT_NE(page.dom.find("&lt;script&gt;" + marker), std::string::npos);
  EXPECT_NE(page.dom.find("<table id=\"findings\">"), std::string::npos);
}

TEST(CheckPage, UnwritablePage) {
  TempDir dir;
  write_file(dir / "b.IMEDS", HEADER + station_line("A") + records(2));
  const ProgramRun run = run_bounded(check_binary(), {"--html", "no/such/dir/page.html", "b.IMEDS"},
                                     dir.path.string());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "tolvane-check: no/such/dir/page.html: cannot write the page\n");
}

}  // namespace
}  // namespace tolvane::check_test

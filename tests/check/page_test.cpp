// The page of --html, opened in a real browser (headless Chromium): it draws
// one chart per station without a console message, with an axis per unit and
// a break at each gap, lists stations in an index and on a map, names the
// files it could not read, and shows texts from the files as text, running
// none of them.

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

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// Every <a href="#TARGET">TEXT</a> of a piece of page, in order.
std::vector<std::pair<std::string, std::string>> page_links(const std::string& html) {
  std::vector<std::pair<std::string, std::string>> links;
  const std::string open = "<a href=\"#";
  for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
    const std::size_t target = at + open.size();
    const std::size_t close = html.find("\">", target);
    if (close == std::string::npos) break;
    const std::size_t text = close + 2;
    links.emplace_back(html.substr(target, close - target),
                       html.substr(text, html.find('<', text) - text));
  }
  return links;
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
  // It may fetch nothing: everything it needs is inside it.
  EXPECT_NE(page.dom.find("content=\"default-src 'none'; script-src 'unsafe-inline'; "
                          "style-src 'unsafe-inline'\""),
            std::string::npos);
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

// A station line with its own coordinates, for stations apart on the map.
std::string station_at(const std::string& identifier, double latitude, double longitude) {
  return " " + identifier + "   " + std::to_string(latitude) + "   " + std::to_string(longitude) +
         "\r\n";
}

// The section of the station titled `name`, up to its end; empty when none.
std::string station_section(const std::string& dom, const std::string& name) {
  const std::size_t title = dom.find("<h3>" + name + "</h3>");
  if (title == std::string::npos) return {};
  const std::size_t start = dom.rfind("<section", title);
  return dom.substr(start, dom.find("</section>", title) - start);
}

// The value of the first attribute `name` in `html`, or "(none)".
std::string attribute(const std::string& html, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t at = html.find(key);
  if (at == std::string::npos) return "(none)";
  const std::size_t begin = at + key.size();
  return html.substr(begin, html.find('"', begin) - begin);
}

// What lies between each `start` and the next `end` in `html`, in order.
std::vector<std::string> all_between(const std::string& html, const std::string& start,
                                     const std::string& end) {
  std::vector<std::string> found;
  for (auto at = html.find(start); at != std::string::npos; at = html.find(start, at + 1)) {
    const auto from = at + start.size();
    found.push_back(html.substr(from, html.find(end, from) - from));
  }
  return found;
}

// Two files of different units over four stations (a gap in one file's
// series, no records anywhere, one record, fill values) and a file that is
// not read: what each station's place on the page shows.
TEST(CheckPage, StationsChartsAndMapInBrowser) {
  if (!tolvane_test::file_exists(CHROMIUM)) GTEST_SKIP() << "chromium is not installed";
  TempDir dir;
  // GAP in hs misses the records from 05:00 to 05:54: one gap, two lines.
  write_file(dir / "hs.IMEDS",
             " % IMEDS generic format - Wave Height\r\n % year month day hour min sec hs (m)\r\n"
             " ND_Tolvane UTC NAVD88\r\n" +
                 station_at("GAP", 30.5, -81.2) + records(50) + records(140, 360) +
                 station_at("EMPTY", 31, -80.5) + station_at("ONE", 32, -80) + records(1) +
                 station_at("FILL", 31.5, -81) + records(10) +
                 data_line(2024, 9, 26, 1, 0, 0, "-99999") +
                 data_line(2024, 9, 26, 1, 6, 0, "-1.797e308") + records(5, 72));
  write_file(dir / "tp.IMEDS",
             " % IMEDS generic format - Wave Period\r\n % year month day hour min sec tp (s)\r\n"
             " ND_Tolvane CST MSL\r\n" +
                 station_at("GAP", 30.5, -81.2) + records(200) + station_at("EMPTY", 31, -80.5) +
                 station_at("ONE", 32, -80) + records(1) + station_at("FILL", 31.5, -81) +
                 records(20));
  write_file(dir / "bad.IMEDS", std::string("\0\0 not text", 11));
  const ProgramRun run =
      run_bounded(check_binary(), {"--html", "page.html", "hs.IMEDS", "tp.IMEDS", "bad.IMEDS"},
                  dir.path.string());
  ASSERT_EQ(run.status, 2) << run.err;
  const LoadedPage page = load_page(dir / "page.html");
  const std::string& dom = page.dom;
  EXPECT_EQ(page.console, std::vector<std::string>{});

  const std::string axes = "left:hs (m)|right:tp (s)";
  struct Place {
    std::string station;
    std::string segments;  // per series, lines between gaps
    std::string y_axes;
    std::string shows;  // a text the section holds
  };
  const Place places[] = {
      {"GAP", "2 1", axes, "<span class=\"path\">hs.IMEDS</span>: 190 records, step 6 min, 1 gap<"},
      {"EMPTY", "(none)", "(none)", "<p class=\"no-records\">no records</p>"},
      {"ONE", "1 1", axes, "<span class=\"path\">tp.IMEDS</span>: 1 record<"},
      {"FILL", "1 1", axes,
       "<span class=\"path\">hs.IMEDS</span>: 17 records, step 6 min; 2 values left out of the "
       "chart"},
  };
  for (const Place& place : places) {
    const std::string section = station_section(dom, place.station);
    ASSERT_FALSE(section.empty()) << place.station;
    EXPECT_EQ(attribute(section, "data-segments"), place.segments) << place.station;
    EXPECT_EQ(attribute(section, "data-y-axes"), place.y_axes) << place.station;
    EXPECT_NE(section.find(place.shows), std::string::npos) << place.station;
    EXPECT_EQ(count_of(section, "<canvas"), place.segments == "(none)" ? 0u : 1u) << place.station;
  }
  EXPECT_NE(dom.find("data-charts=\"3\""), std::string::npos);

  // A single time gets an hour either side (its step is not known), not years.
  EXPECT_EQ(attribute(station_section(dom, "ONE"), "data-x-span"), "7200");
  // GAP runs from 00:00 to 19:54 UTC: its time labels are 24-hour ones.
  const std::string labels = attribute(station_section(dom, "GAP"), "data-x-labels");
  bool afternoon = false;
  for (const std::string& label : split(labels, '|')) {
    EXPECT_EQ(label.find_first_not_of("-0123456789: "), std::string::npos) << labels;
    const int hour = label.size() >= 5 && label.compare(2, 3, ":00") == 0 ? std::stoi(label) : -1;
    afternoon = afternoon || (hour >= 13 && hour <= 23);
  }
  EXPECT_TRUE(afternoon) << labels;

  // The index links every station to its section; the map has a point each.
  std::string index = dom.substr(dom.find("<nav id=\"station-index\">"));
  index.resize(index.find("</nav>"));
  std::vector<std::string> linked;
  for (const auto& [target, text] : page_links(index)) {
    const std::string section = station_section(dom, text);
    EXPECT_EQ(attribute(section, "id"), target);
    linked.push_back(text);
  }
  EXPECT_EQ(linked, (std::vector<std::string>{"GAP", "EMPTY", "ONE", "FILL"}));
  // Each file's records apart: hs has GAP 50 + 140, FILL 10 + 2 + 5; tp GAP 200, FILL 20.
  std::vector<std::string> counts;
  for (const std::string& item : all_between(index, "</a> (", ")</li>")) counts.push_back(item);
  const std::string hs = "<span class=\"path\">hs.IMEDS</span>: ";
  const std::string tp = "; <span class=\"path\">tp.IMEDS</span>: ";
  EXPECT_EQ(counts, (std::vector<std::string>{hs + "190 records" + tp + "200 records",
                                              hs + "0 records" + tp + "0 records",
                                              hs + "1 record" + tp + "1 record",
                                              hs + "17 records" + tp + "20 records"}));
  const std::size_t map = dom.find("<svg id=\"station-map\"");
  ASSERT_NE(map, std::string::npos);
  const std::string svg = dom.substr(map, dom.find("</svg>", map) - map);
  EXPECT_EQ(count_of(svg, "<circle"), 4u);
  EXPECT_EQ(count_of(svg, "<a href=\"#station-"), 4u);
  // Every link within the page (index, map, station tables) has its target.
  std::size_t links = 0;
  for (std::size_t at = dom.find("href=\"#"); at != std::string::npos;
       at = dom.find("href=\"#", at + 1), ++links) {
    const std::size_t from = at + 7;
    const std::string target = dom.substr(from, dom.find('"', from) - from);
    EXPECT_NE(dom.find(" id=\"" + target + "\""), std::string::npos) << target;
  }
  EXPECT_EQ(links, 4u + 4u + 2u * 4u);

  // The file not read, with the message the program gave for it.
  const std::string prefix = "tolvane-check: bad.IMEDS: ";
  ASSERT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
  const std::string message = run.err.substr(prefix.size(), run.err.find('\n') - prefix.size());
  EXPECT_NE(dom.find("<li><span class=\"path\">bad.IMEDS</span>: " + message + "</li>"),
            std::string::npos);
  const std::string summary = "<p id=\"summary\" class=\"bad\">";
  const std::size_t summary_at = dom.find(summary);
  ASSERT_NE(summary_at, std::string::npos);
  const std::size_t count_end = dom.find_first_not_of("0123456789", summary_at + summary.size());
  EXPECT_GT(count_end, summary_at + summary.size());
  EXPECT_EQ(dom.compare(count_end, 38, " findings in 2 files, 1 file not read<"), 0)
      << dom.substr(summary_at, 80);

  // Each file's header, and no claim of UTC for tp.IMEDS, which says CST.
  EXPECT_NE(dom.find("<td class=\"text\">ND_Tolvane</td><td class=\"text\">CST</td>"
                     "<td class=\"text\">MSL</td>"),
            std::string::npos);
  EXPECT_EQ(dom.find("Times are UTC"), std::string::npos);
  EXPECT_NE(dom.find("<span class=\"path\">tp.IMEDS</span> says CST"), std::string::npos);
  EXPECT_EQ(count_of(dom, ">tp (s) \xc2\xb7 tp.IMEDS \xc2\xb7 MSL \xc2\xb7 times CST<"), 3u);
  EXPECT_EQ(count_of(dom, ">hs (m) \xc2\xb7 hs.IMEDS \xc2\xb7 NAVD88<"), 3u);
}

TEST(CheckPage, HostileTextsShowAsText) {
  if (!tolvane_test::file_exists(CHROMIUM)) GTEST_SKIP() << "chromium is not installed";
  TempDir dir;
  const std::string marker = "document.body.setAttribute('data-owned','1')";
  const std::string title = "</script><script>" + marker + "</script>";
  write_file(
      dir / "a.IMEDS",
      " % " + title +
          "\r\n % year month day hour min sec hs (m)\r\n <b>site</b> <i>zone</i> <u>datum</u>\r\n" +
          station_line("JAX01") + records(300) + station_line("<img src=x onerror=alert(1)>") +
          records(50) + "<script>" + marker + "</script>\r\n" + station_line("</script>"));
  write_file(dir / "b.IMEDS", HEADER + station_line("JAX01") + records(10));
  const ProgramRun run =
      run_bounded(check_binary(), {"--html", "page.html", "a.IMEDS", "b.IMEDS"}, dir.path.string());
  ASSERT_EQ(run.status, 1) << run.err;
  const LoadedPage page = load_page(dir / "page.html");
  EXPECT_EQ(page.console, std::vector<std::string>{});
  EXPECT_EQ(page.dom.find("data-owned=\"1\""), std::string::npos);
  EXPECT_EQ(page.dom.find("<img"), std::string::npos);
  for (const char* tag : {"<b>", "<i>", "<u>"}) EXPECT_EQ(page.dom.find(tag), std::string::npos);
  // The header's words: in the files table, and the time zone in the note on
  // times and both the zone and the datum in the legends of a.IMEDS' two series.
  EXPECT_NE(page.dom.find("&lt;b&gt;site&lt;/b&gt;"), std::string::npos);
  EXPECT_GE(count_of(page.dom, "&lt;i&gt;zone&lt;/i&gt;"), 4u);
  EXPECT_GE(count_of(page.dom, "&lt;u&gt;datum&lt;/u&gt;"), 3u);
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
  EXPECT_EQ(
      run.err,
      "tolvane-check: no/such/dir/page.html: cannot write the page: No such file or directory\n");
}

}  // namespace
}  // namespace tolvane::check_test

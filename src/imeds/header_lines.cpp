/*
 * Reads the header one line per call, with the line's number choosing what is taken from it. The
 * first two lines are comments giving the title and the label, and the third gives the site, time
 * zone and datum. Departures from the usual form are noted in header.unusual and reading goes on;
 * only a blank third line is refused.
 */
#include "header_lines.h"

#include <vector>

#include "record_line.h"

namespace tolvane::imeds {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::string_view trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Blank text has to leave here, since substr throws when it starts at npos.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

bool read_header_line(Header& header, int number, std::string_view line, std::string& problem) {
  // The mark is removed before trimming, or it would hide the '%' that should come first.
  if (number == 1 && line.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
    line.remove_prefix(BYTE_ORDER_MARK.size());
    header.unusual.push_back({1, "a UTF-8 byte-order mark before the first line"});
  }
  const std::string_view text = trim(line);
  std::vector<std::string_view> words;
  if (number <= 2) {
    std::string_view comment = text;
    if (!comment.empty() && comment[0] == '%') {
      comment = trim(comment.substr(1));
    } else {
      header.unusual.push_back(
          {number, "header line " + std::to_string(number) + " does not begin with '%'"});
    }
    if (number == 1) {
      header.title = std::string(comment);
    } else {
      // After the six words of the time come the value's name and unit.
      split_words(comment, words);
      // With six words or fewer the label is left as it was. Otherwise it runs from the seventh
      // word to the end of the comment, keeping the spacing between its words.
      if (words.size() > static_cast<std::size_t>(TIME_FIELD_COUNT)) {
        const char* from = words[TIME_FIELD_COUNT].data();
        header.label =
            std::string(from, static_cast<std::size_t>(comment.data() + comment.size() - from));
      }
    }
    return true;
  }
  if (text.empty()) {
    problem = "the third header line is blank; it names the site, time zone and datum";
    return false;
  }
  // Measured on the untrimmed line; the blank test above ensures that a character is found.
  header.site_indent = static_cast<int>(line.find_first_not_of(" \t"));
  split_words(text, words);
  header.site = std::string(words[0]);
  if (words.size() > 1) header.time_zone = std::string(words[1]);
  if (words.size() > 2) header.datum = std::string(words[2]);
  if (words.size() > 3) header.fourth_word = std::string(words[3]);
  // Too few or too many words are only noted: absent ones leave their fields untouched, and those
  // past the fourth are just counted.
  if (words.size() != 3) {
    header.unusual.push_back({number, "the third header line has " + std::to_string(words.size()) +
                                          (words.size() == 1 ? " word" : " words") +
                                          "; readers take site, time zone and datum from three"});
  }
  return true;
}

}  // namespace tolvane::imeds

/*
 * Gathers evidence in one ImedsGuard, line by line in file order, until a file is refused or has
 * passed. Header lines only set flags, which the check after the header and the first body line
 * turn into a reason. Body lines are then counted, and the share of unreadable ones decides, at
 * the thousandth line or at the end of a shorter file.
 */
#include "not_imeds.h"

#include <vector>

#include "record_line.h"

namespace tolvane::imeds {
namespace {

std::string_view trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// No words gives false, so a blank header line does not pass for a line of numbers.
bool all_numbers(const std::vector<std::string_view>& words) {
  for (const std::string_view word : words) {
    ValueShape shape{};
    double value = 0;
    if (!read_real_word(word, shape, value) || shape != VALUE_FINITE) return false;
  }
  return !words.empty();
}

// "YY  MM DD hh mm", "#YY  MM DD hh mm" or "YYYY MM DD hh".
bool ndbc_columns(const std::vector<std::string_view>& words) {
  if (words.size() < 4) return false;
  const std::string_view year = words[0];
  return (year == "YY" || year == "#YY" || year == "YYYY" || year == "#YYYY") &&
         words[1] == "MM" && words[2] == "DD" && words[3] == "hh";
}

std::string not_imeds(std::uint64_t line, const std::string& why) {
  return "line " + std::to_string(line) + ": not an IMEDS file: " + why;
}

std::string look_alike_text(LookAlike look_alike) {
  switch (look_alike) {
    case LOOKS_LIKE_STATION_TEXT:
      return "it looks like a model's station text output (a title line, then the numbers of "
             "times and stations)";
    case LOOKS_LIKE_CSV:
      return "it looks like a CSV file (values parted by commas)";
    case LOOKS_LIKE_NDBC:
      return "it looks like an NDBC standard meteorological file (columns YY MM DD hh mm)";
    case LOOKS_LIKE_NOTHING:
      break;
  }
  return {};
}

}  // namespace

void guard_header_line(ImedsGuard& guard, int number, std::string_view line) {
  const std::string_view text = trim(line);
  // A '%' line leaves the guard as it was, so it never counts towards a look-alike.
  if (!text.empty() && text.front() == '%') return;
  std::vector<std::string_view> words;
  split_words(text, words);
  if (number == 1) {
    guard.comma_first = text.find(',') != std::string_view::npos;
    if (ndbc_columns(words)) guard.look_alike = LOOKS_LIKE_NDBC;
  } else if (number == 2) {
    std::int64_t count = 0;
    // The numbers of times and stations, the step and how often it is written.
    guard.second_line_counts = words.size() >= 2 && words.size() <= 6 && all_numbers(words) &&
                               read_integer_word(words[0], count) &&
                               read_integer_word(words[1], count);
  } else if (number == 3) {
    guard.third_line_numbers = all_numbers(words);
  }
}

bool guard_after_header(ImedsGuard& guard, std::string& problem) {
  // Both number lines are needed, as either alone may be an odd but readable header. An NDBC first
  // line is not refused here: it only supplies the reason if the first body line turns out
  // unreadable.
  if (guard.look_alike != LOOKS_LIKE_NDBC && guard.second_line_counts &&
      guard.third_line_numbers) {
    guard.look_alike = LOOKS_LIKE_STATION_TEXT;
    problem = not_imeds(2, look_alike_text(guard.look_alike));
    return false;
  }
  return true;
}

bool guard_body_line(ImedsGuard& guard, std::uint64_t line_number, std::string_view line,
                     const BodyLine& body, std::string& problem) {
  // Once a thousand lines are judged the counts stand still, and later unreadable lines no longer
  // matter to the guard.
  if (guard.judged >= LINES_JUDGED || body.kind == LINE_BLANK) return true;
  ++guard.judged;
  if (body.kind == LINE_UNREADABLE) ++guard.unreadable;
  if (guard.judged == 1 && body.kind == LINE_UNREADABLE) {
    // CSV needs a comma both in the first header line and here, and does not replace a look-alike
    // already found.
    if (guard.look_alike == LOOKS_LIKE_NOTHING && guard.comma_first &&
        line.find(',') != std::string_view::npos) {
      guard.look_alike = LOOKS_LIKE_CSV;
    }
    std::string why = "its first line after the header is neither a station line nor a data line";
    // The general reason would only repeat the sentence above, so just a more specific one is
    // added.
    if (body.unreadable != "neither a station line nor a data line") {
      why += " (" + body.unreadable + ")";
    }
    problem = not_imeds(line_number, guard.look_alike != LOOKS_LIKE_NOTHING
                                         ? look_alike_text(guard.look_alike)
                                         : why);
    return false;
  }
  // Tested once, at the thousandth line: 500 unreadable pass, 501 do not.
  if (guard.judged == LINES_JUDGED && 2 * guard.unreadable > guard.judged) {
    problem = not_imeds(line_number, std::to_string(guard.unreadable) + " of its first " +
                                         std::to_string(LINES_JUDGED) +
                                         " lines after the header cannot be read");
    return false;
  }
  return true;
}

bool guard_end(const ImedsGuard& guard, std::uint64_t last_line, std::string& problem) {
  if (guard.judged >= LINES_JUDGED || 2 * guard.unreadable <= guard.judged) return true;
  problem = not_imeds(last_line, std::to_string(guard.unreadable) + " of its " +
                                     std::to_string(guard.judged) +
                                     " lines after the header cannot be read");
  return false;
}

}  // namespace tolvane::imeds

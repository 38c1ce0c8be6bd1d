/*
 * Translates formats to and from their names and guesses a format from a file's opening bytes.
 * Detection runs from the binary and model tests to the header texts, and the first match wins, so
 * the order of the tests is part of the result. The loosest test, for a CSV column named time,
 * comes last.
 */
#include "source_format.h"

#include <vector>

#include "model_fort61.h"
#include "model_netcdf.h"
#include "text_fields.h"

namespace tolvane::import {
namespace {

struct FormatName {
  SourceFormat format;
  const char* name;
};

// Both lookups walk this table. A format without a row here is shown as "unknown" and cannot be
// chosen by name.
constexpr FormatName FORMAT_NAMES[] = {
    {FORMAT_NDBC, "ndbc"},           {FORMAT_COOPS_CSV, "coops-csv"},
    {FORMAT_COOPS_JSON, "coops-json"}, {FORMAT_COOPS_WEB, "coops-web"},
    {FORMAT_ERDDAP, "erddap"},       {FORMAT_NETCDF, "netcdf"},
    {FORMAT_FORT61, "fort61"},
};

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Without a line feed all the bytes are the line. For "a\r\nb" the line is "a" and `next` is 3,
// the start of "b".
std::string_view first_line(std::string_view bytes, std::size_t& next) {
  const std::size_t lf = bytes.find('\n');
  next = lf == std::string_view::npos ? bytes.size() : lf + 1;
  std::string_view line = bytes.substr(0, lf == std::string_view::npos ? bytes.size() : lf);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

const char* format_name(SourceFormat format) {
  for (const FormatName& f : FORMAT_NAMES) {
    if (f.format == format) return f.name;
  }
  return "unknown";
}

SourceFormat format_from_name(std::string_view name) {
  for (const FormatName& f : FORMAT_NAMES) {
    if (name == f.name) return f.format;
  }
  return FORMAT_UNKNOWN;
}

SourceFormat detect_format(std::string_view bytes) {
  if (detail::looks_like_netcdf(bytes)) return FORMAT_NETCDF;
  if (detail::looks_like_fort61(bytes)) return FORMAT_FORT61;
  // A UTF-8 byte order mark would hide the brace and the header words from the tests below.
  if (starts_with(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::size_t blank = 0;
  while (blank < bytes.size() && (bytes[blank] == ' ' || bytes[blank] == '\t' ||
                                  bytes[blank] == '\r' || bytes[blank] == '\n')) {
    ++blank;
  }
  if (blank < bytes.size() && bytes[blank] == '{') return FORMAT_COOPS_JSON;
  std::size_t next = 0;
  const std::string_view line = first_line(bytes, next);
  std::vector<std::string_view> words;
  split_blank(line, words);
  if (!words.empty()) {
    std::string_view first = words[0];
    // The mark may stand apart or be joined to the word: "# YY MM DD hh" and "#YY MM DD hh mm"
    // both come down to "YY", with five words in the line.
    if (first == "#" && words.size() > 1) first = words[1];
    if (starts_with(first, "#")) first.remove_prefix(1);
    if ((first == "YY" || first == "YYYY") && words.size() >= 5) return FORMAT_NDBC;
  }
  if (starts_with(line, "Date Time,")) return FORMAT_COOPS_CSV;
  if (starts_with(line, "Date,Time")) return FORMAT_COOPS_WEB;
  std::vector<std::string_view> fields;
  std::string unquoted;
  if (split_csv(line, fields, unquoted)) {
    // The match is the whole field and case matters: "station,time,wvht" fits, "Time" or
    // "time_utc" does not.
    for (const std::string_view field : fields) {
      if (field == "time") return FORMAT_ERDDAP;
    }
  }
  return FORMAT_UNKNOWN;
}

}  // namespace tolvane::import

/*
 * Builds the text of an IMEDS file piece by piece. The file's name, its header and a station's
 * line are returned as strings, while a data line is laid straight into bytes the caller provides.
 * Data lines alone carry state from call to call: the date cache, which the caller owns and passes
 * in.
 */
#include "imeds_lines.h"

#include "../imeds/layout.h"
#include "../output/real_text.h"

namespace tolvane::import {

std::string imeds_header(Variable variable, std::string_view site, std::string_view datum) {
  const imeds::ConvertedVariable& v = imeds::CONVERTED_VARIABLES[variable];
  std::string out;
  out.append(" ").append(v.title).append("\r\n");
  out.append(" % year month day hour min sec ").append(v.label).append("\r\n");
  out.append(" ").append(site).append(" ").append(imeds::CONVERTED_TIME_ZONE);
  out.append(" ").append(datum).append("\r\n");
  return out;
}

std::string imeds_station_line(std::string_view identifier, double latitude, double longitude) {
  char latitude_text[GENERAL_FIELD.width];
  char longitude_text[GENERAL_FIELD.width];
  write_float(latitude_text, GENERAL_FIELD, latitude);
  write_float(longitude_text, GENERAL_FIELD, longitude);
  std::string out;
  out.append(" ").append(identifier).append(" ");
  out.append(latitude_text, sizeof latitude_text).append(" ");
  out.append(longitude_text, sizeof longitude_text).append("\r\n");
  return out;
}

void imeds_data_line(char* line, Seconds time, double value, DateCache& cache) {
  Seconds day = time / 86400;
  Seconds rest = time % 86400;
  // Division rounds toward zero, so a time before 1970 leaves a negative rest: time -1 gives day 0
  // and rest -1, corrected to day -1 and rest 86399, which is 23:59:59 on 31 December 1969.
  if (rest < 0) {
    rest += 86400;
    --day;
  }
  // A fresh cache holds INT64_MIN, a day no time divides down to, so the first line fills it.
  if (day != cache.day) {
    std::int64_t fields[6];
    imeds::civil_fields(day * 86400, fields);
    for (int i = 0; i < 3; ++i) cache.date[i] = static_cast<int32_t>(fields[i]);
    cache.day = day;
  }
  const int32_t narrow[6] = {cache.date[0],
                             cache.date[1],
                             cache.date[2],
                             static_cast<int32_t>(rest / 3600),
                             static_cast<int32_t>(rest / 60 % 60),
                             static_cast<int32_t>(rest % 60)};
  format_data_line(line, data_line_prefix(narrow), value);
}

std::string imeds_file_name(Variable variable, std::string_view site, std::string_view datum) {
  std::string out = variable_name(variable);
  out.append("_").append(site).append("_").append(datum).append(".IMEDS");
  return out;
}

}  // namespace tolvane::import

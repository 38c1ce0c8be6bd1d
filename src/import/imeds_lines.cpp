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

void imeds_data_line(char* line, Seconds time, double value) {
  std::int64_t fields[6];
  imeds::civil_fields(time, fields);
  int32_t narrow[6];
  for (int i = 0; i < 6; ++i) narrow[i] = static_cast<int32_t>(fields[i]);
  format_data_line(line, data_line_prefix(narrow), value);
}

std::string imeds_file_name(Variable variable, std::string_view site, std::string_view datum) {
  std::string out = variable_name(variable);
  out.append("_").append(site).append("_").append(datum).append(".IMEDS");
  return out;
}

}  // namespace tolvane::import

#include "output_set.h"

#include "../files/connections.h"
#include "../output/output.h"

namespace tolvane {
namespace {

struct OutputFile {
  int32_t unit;
  std::string_view name;
  std::string_view title;
  std::string_view label;
  int32_t open_statement;   // header lines follow as the next three statements
  int32_t station_statement;
  int32_t close_statement;
};

constexpr OutputFile OUTPUT_FILES[] = {
    {UNIT_HS, "hs_NDTolvane_NAVD88.IMEDS", "% IMEDS generic format - Significant Wave Height",
     "hs (m)", 31, 48, 62},
    {UNIT_TP, "tp_NDTolvane_NAVD88.IMEDS", "% IMEDS generic format - Peak Wave Period", "tp (s)",
     36, 49, 63},
    {UNIT_WATLEV, "watlev_NDTolvane_NAVD88.IMEDS", "% IMEDS generic format - Water Level",
     "watlev (m)", 41, 50, 64},
};

void write_header_lines(const OutputFile& file) {
  WriteStatement title = begin_write(file.unit, file.open_statement + 1);
  write_item(title, file.title);
  end_write(title);

  WriteStatement columns = begin_write(file.unit, file.open_statement + 2);
  for (std::string_view piece : {"% ", "year ", "month ", "day ", "hour ", "min ", "sec "}) {
    write_item(columns, piece);
  }
  write_item(columns, file.label);
  end_write(columns);

  WriteStatement site = begin_write(file.unit, file.open_statement + 3);
  for (std::string_view piece : {"ND_Tolvane ", "UTC ", "NAVD88"}) write_item(site, piece);
  end_write(site);
}

}  // namespace

void create_output_set() {
  for (const OutputFile& file : OUTPUT_FILES) {
    st_open(statement(file.open_statement, file.unit), file.unit, file.name, STATUS_REPLACE,
            ACTION_WRITE);
    write_header_lines(file);
  }
}

void write_station_lines(std::string_view stnid, double lat, double lon) {
  for (const OutputFile& file : OUTPUT_FILES) {
    WriteStatement line = begin_write(file.unit, file.station_statement);
    write_item(line, stnid);
    write_item(line, lat);
    write_item(line, lon);
    end_write(line);
  }
}

void close_output_set() {
  for (const OutputFile& file : OUTPUT_FILES) {
    st_close(statement(file.close_statement, file.unit), file.unit);
  }
}

}  // namespace tolvane

/*
 * Drives the output files from one table, whose rows pair a variable's file name, title and label
 * with the steps its statements run under. Creating, station lines and closing each walk it in the
 * same order. The run creates the set before any station line and closes it last.
 */
#include "output_set.h"

#include "../files/connections.h"
#include "../imeds/layout.h"
#include "../output/output.h"
#include "step_statements.h"
#include "steps.h"

namespace tolvane {
namespace {

struct OutputFile {
  imeds::ConvertedVariable variable;
  Step open;
  Step title_line;
  Step columns_line;
  Step site_line;
  Step station_line;
  Step close;
};

// Rows are filled by position and six members share the type Step, so two swapped steps would
// still compile.
constexpr OutputFile OUTPUT_FILES[] = {
    {imeds::CONVERTED_VARIABLES[0], STEP_OPEN_HS, STEP_HS_TITLE, STEP_HS_COLUMNS, STEP_HS_SITE,
     STEP_HS_STATION_LINE, STEP_CLOSE_HS},
    {imeds::CONVERTED_VARIABLES[1], STEP_OPEN_TP, STEP_TP_TITLE, STEP_TP_COLUMNS, STEP_TP_SITE,
     STEP_TP_STATION_LINE, STEP_CLOSE_TP},
    {imeds::CONVERTED_VARIABLES[2], STEP_OPEN_WATLEV, STEP_WATLEV_TITLE, STEP_WATLEV_COLUMNS,
     STEP_WATLEV_SITE, STEP_WATLEV_STATION_LINE, STEP_CLOSE_WATLEV},
};

void write_header_lines(const OutputFile& file) {
  WriteStatement title = begin_write(file.title_line);
  write_item(title, file.variable.title);
  end_write(title);

  WriteStatement columns = begin_write(file.columns_line);
  for (std::string_view piece : {"% ", "year ", "month ", "day ", "hour ", "min ", "sec "}) {
    write_item(columns, piece);
  }
  write_item(columns, file.variable.label);
  end_write(columns);

  WriteStatement site = begin_write(file.site_line);
  for (std::string_view word : {imeds::CONVERTED_SITE, imeds::CONVERTED_TIME_ZONE}) {
    write_item(site, word);
    write_item(site, " ");
  }
  write_item(site, imeds::CONVERTED_DATUM);
  end_write(site);
}

}  // namespace

void create_output_set() {
  for (const OutputFile& file : OUTPUT_FILES) {
    open_unit(file.open, file.variable.file_name, STATUS_REPLACE, ACTION_WRITE);
    write_header_lines(file);
  }
}

// The previous station's pipeline_end_station has already waited for its data lines, so this line
// lands after them in each file.
void write_station_lines(std::string_view station_id, double latitude, double longitude) {
  for (const OutputFile& file : OUTPUT_FILES) {
    WriteStatement line = begin_write(file.station_line);
    write_item(line, station_id);
    write_item(line, latitude);
    write_item(line, longitude);
    end_write(line);
  }
}

// The run calls pipeline_finish first, so the writing thread has been joined before its
// connections are closed.
void close_output_set() {
  for (const OutputFile& file : OUTPUT_FILES) {
    close_unit(file.close);
  }
}

}  // namespace tolvane

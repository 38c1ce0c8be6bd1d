#include <string_view>

#include "../files/connections.h"
#include "../files/platform.h"
#include "../output/output.h"
#include "conversion_reads.h"
#include "output_set.h"
#include "run.h"
#include "station_data.h"
#include "station_table.h"
#include "step_statements.h"
#include "steps.h"

namespace tolvane {
namespace {

std::string_view whole(const TextField& field) { return {field.data(), field.size()}; }

// The field without its trailing blanks, as a copy of its own for the
// statement that uses it.
OwnedText trimmed(const TextField& field) {
  return OwnedText(without_trailing_blanks(whole(field)));
}

TextField ask_station_list_name() {
  WriteStatement prompt = begin_write(STEP_PROMPT);
  write_item(prompt, std::string_view("Enter the name of the station list."));
  end_write(prompt);

  TextField name = blank_text();
  ReadStatement answer = begin_read(STEP_READ_LIST_NAME);
  read_item(answer, name);
  end_read(answer);
  return name;
}

void show_progress(int32_t station, const TextField& station_id) {
  WriteStatement progress = begin_write(STEP_SHOW_PROGRESS);
  write_item(progress, std::string_view("Processing station ID: "));
  write_item(progress, station);
  write_item(progress, trimmed(station_id));
  end_write(progress);
}

// The conversion's side of its reads: the output files once the list is
// read, each station's progress and station lines before its data file
// opens, its records through the pipeline.
struct ConversionReader {
  DataRecord record;
  RecordPipeline pipeline;
  int32_t number = 0;  // of the station, from 1 on the console

  void list_read(const StationTable&) { create_output_set(); }
  void station(const StationTable& table, std::size_t i) {
    show_progress(++number, table.station_id[i]);
    write_station_lines(trimmed(table.station_id[i]), table.latitude[i], table.longitude[i]);
  }
  OwnedText data_file(const StationTable& table, std::size_t i) {
    return trimmed(table.data_file[i]);
  }
  void records(int32_t count) { convert_station_records(record, count, pipeline); }
  void stations_read() { pipeline_finish(pipeline); }
};

}  // namespace

void conversion_run() {
  const TextField list_name = ask_station_list_name();
  ConversionReader reader;
  // The whole field is handed over; the connection drops the trailing blanks.
  run_conversion_reads(whole(list_name), reader);
  close_output_set();
}

}  // namespace tolvane

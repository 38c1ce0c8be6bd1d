#include <string_view>

#include "../files/connections.h"
#include "../files/platform.h"
#include "../output/output.h"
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

StationTable read_station_list(const TextField& list_name) {
  // The whole field is handed over; the connection drops the trailing blanks.
  open_unit(STEP_OPEN_LIST, whole(list_name), STATUS_OLD, ACTION_READ);

  int32_t count = 0;
  ReadStatement count_read = begin_read(STEP_READ_STATION_COUNT);
  read_item(count_read, count);
  end_read(count_read);

  ReadStatement heading = begin_read(STEP_SKIP_LIST_HEADING);
  end_read(heading);

  StationTable table = create_station_table(count);
  for (std::size_t i = 0; i < table_rows(table); ++i) {
    ReadStatement row = begin_read(STEP_READ_STATION);
    read_item(row, table.station_id[i]);
    read_item(row, table.latitude[i]);
    read_item(row, table.longitude[i]);
    read_item(row, table.data_file[i]);
    end_read(row);
  }
  close_unit(STEP_CLOSE_LIST);
  return table;
}

void show_progress(int32_t station, const TextField& station_id) {
  WriteStatement progress = begin_write(STEP_SHOW_PROGRESS);
  write_item(progress, std::string_view("Processing station ID: "));
  write_item(progress, station);
  write_item(progress, trimmed(station_id));
  end_write(progress);
}

}  // namespace

void conversion_run() {
  const TextField list_name = ask_station_list_name();
  const StationTable table = read_station_list(list_name);
  create_output_set();

  DataRecord record;
  int32_t record_count = 0;  // kept from station to station, as the record is
  RecordPipeline pipeline;
  int32_t station = 0;  // numbered from 1 on the console
  for (std::size_t i = 0; i < table_rows(table); ++i) {
    show_progress(++station, table.station_id[i]);
    write_station_lines(trimmed(table.station_id[i]), table.latitude[i], table.longitude[i]);
    // Consecutive stations naming one file read on from where the last stopped.
    open_unit(STEP_OPEN_DATA, trimmed(table.data_file[i]), STATUS_OLD, ACTION_READ);
    convert_station_data(record, record_count, pipeline);
  }
  pipeline_finish(pipeline);

  close_unit(STEP_CLOSE_DATA);
  close_output_set();
}

}  // namespace tolvane

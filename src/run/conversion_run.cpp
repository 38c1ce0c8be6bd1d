#include <string_view>

#include "../files/connections.h"
#include "../files/platform.h"
#include "../output/real_text.h"
#include "output_set.h"
#include "run.h"
#include "station_data.h"
#include "station_table.h"

namespace tolvane {
namespace {

constexpr int32_t UNIT_LIST = 20;

std::string_view whole(const TextField& field) { return {field.data(), field.size()}; }

// The field without its trailing blanks (other characters, tabs included, stay),
// as a copy of its own for the statement that uses it.
OwnedText string_trim(const TextField& field) {
  std::string_view text = whole(field);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return OwnedText(text);
}

TextField ask_station_list_name() {
  WriteStatement prompt = begin_write(UNIT_STDOUT, 15);
  write_item(prompt, std::string_view("Enter the name of the station list."));
  end_write(prompt);

  TextField name = blank_text();
  ReadStatement answer = begin_read(UNIT_STDIN, 16);
  read_item(answer, name);
  end_read(answer);
  return name;
}

StationTable read_station_list(const TextField& list_name) {
  // The whole field is handed over; the connection drops the trailing blanks.
  st_open(statement(19, UNIT_LIST), UNIT_LIST, whole(list_name), STATUS_OLD, ACTION_READ);

  int32_t count = 0;
  ReadStatement count_read = begin_read(UNIT_LIST, 20);
  read_item(count_read, count);
  end_read(count_read);

  ReadStatement heading = begin_read(UNIT_LIST, 21);
  end_read(heading);

  StationTable table = create_station_table(count);
  for (int32_t i = 0; i < table.rows; ++i) {
    ReadStatement row = begin_read(UNIT_LIST, 25);
    read_item(row, table.stnid[i]);
    read_item(row, table.lat[i]);
    read_item(row, table.lon[i]);
    read_item(row, table.filename[i]);
    end_read(row);
  }
  st_close(statement(27, UNIT_LIST), UNIT_LIST);
  return table;
}

void show_progress(int32_t station, const TextField& stnid) {
  WriteStatement progress = begin_write(UNIT_STDOUT, 47);
  write_item(progress, std::string_view("Processing station ID: "));
  write_item(progress, station);
  write_item(progress, string_trim(stnid));
  end_write(progress);
}

}  // namespace

void conversion_run() {
  const TextField list_name = ask_station_list_name();
  const StationTable table = read_station_list(list_name);
  create_output_set();

  DataRecord record;
  for (int32_t i = 0; i < table.rows; ++i) {
    show_progress(i + 1, table.stnid[i]);
    write_station_lines(string_trim(table.stnid[i]), table.lat[i], table.lon[i]);
    // Consecutive stations naming one file read on from where the last stopped.
    st_open(statement(51, UNIT_DATA), UNIT_DATA, string_trim(table.filename[i]), STATUS_OLD,
            ACTION_READ);
    convert_station_data(record);
  }

  st_close(statement(61, UNIT_DATA), UNIT_DATA);
  close_output_set();
}

}  // namespace tolvane

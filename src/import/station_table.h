// A CSV of stations, `identifier,latitude,longitude`, in its rows' order: the
// positions of stations whose files give none, and a model's station list.
#pragma once

#include <string>
#include <vector>

namespace tolvane::import {

struct TableStation {
  std::string identifier;
  double latitude = 0;
  double longitude = 0;
};

// The rows of `path` (a first row of names, blank lines and lines starting
// with '#' are passed over); false with the problem, naming the file and
// line, otherwise.
bool read_station_rows(const std::string& path, std::vector<TableStation>& out,
                       std::string& problem);

}  // namespace tolvane::import

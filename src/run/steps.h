// Every step of the conversion run: its statement number, which a diagnostic
// shows as "At line N of file tolvane", and the unit it reads, writes, opens
// or closes, in the order the run takes them. The numbers are part of the
// tool's output, so they are fixed here once and named.
#pragma once

#include <cstdint>

#include "../files/connections.h"
#include "../files/diagnostics.h"

namespace tolvane {

// The file units; the console's are UNIT_STDIN (5) and UNIT_STDOUT (6).
inline constexpr int32_t UNIT_LIST = 20;  // the station list
inline constexpr int32_t UNIT_HS = 21;    // the three output files
inline constexpr int32_t UNIT_TP = 22;
inline constexpr int32_t UNIT_WATLEV = 23;
inline constexpr int32_t UNIT_DATA = 11;  // the current station data file

struct Step {
  int32_t statement;
  int32_t unit;
};

// The dialogue and the station list. The station table is made between
// STEP_SKIP_LIST_HEADING and STEP_READ_STATION (statements 22 and 23),
// whose failures have no unit and show no locus.
inline constexpr Step STEP_PROMPT{15, UNIT_STDOUT};
inline constexpr Step STEP_READ_LIST_NAME{16, UNIT_STDIN};
inline constexpr Step STEP_OPEN_LIST{19, UNIT_LIST};
inline constexpr Step STEP_READ_STATION_COUNT{20, UNIT_LIST};
inline constexpr Step STEP_SKIP_LIST_HEADING{21, UNIT_LIST};
inline constexpr Step STEP_READ_STATION{25, UNIT_LIST};
inline constexpr Step STEP_CLOSE_LIST{27, UNIT_LIST};

// Each output file: its creation, then its three header lines.
inline constexpr Step STEP_OPEN_HS{31, UNIT_HS};
inline constexpr Step STEP_HS_TITLE{32, UNIT_HS};
inline constexpr Step STEP_HS_COLUMNS{33, UNIT_HS};
inline constexpr Step STEP_HS_SITE{34, UNIT_HS};
inline constexpr Step STEP_OPEN_TP{36, UNIT_TP};
inline constexpr Step STEP_TP_TITLE{37, UNIT_TP};
inline constexpr Step STEP_TP_COLUMNS{38, UNIT_TP};
inline constexpr Step STEP_TP_SITE{39, UNIT_TP};
inline constexpr Step STEP_OPEN_WATLEV{41, UNIT_WATLEV};
inline constexpr Step STEP_WATLEV_TITLE{42, UNIT_WATLEV};
inline constexpr Step STEP_WATLEV_COLUMNS{43, UNIT_WATLEV};
inline constexpr Step STEP_WATLEV_SITE{44, UNIT_WATLEV};

// Per station: the progress line, the station lines, the data file.
inline constexpr Step STEP_SHOW_PROGRESS{47, UNIT_STDOUT};
inline constexpr Step STEP_HS_STATION_LINE{48, UNIT_HS};
inline constexpr Step STEP_TP_STATION_LINE{49, UNIT_TP};
inline constexpr Step STEP_WATLEV_STATION_LINE{50, UNIT_WATLEV};
inline constexpr Step STEP_OPEN_DATA{51, UNIT_DATA};
inline constexpr Step STEP_READ_RECORD_COUNT{52, UNIT_DATA};
inline constexpr Step STEP_SKIP_DATA_HEADING{53, UNIT_DATA};

// Per data record: reading it, then one data line per output file.
inline constexpr Step STEP_READ_DATA_RECORD{55, UNIT_DATA};
inline constexpr Step STEP_HS_DATA_LINE{56, UNIT_HS};
inline constexpr Step STEP_TP_DATA_LINE{57, UNIT_TP};
inline constexpr Step STEP_WATLEV_DATA_LINE{58, UNIT_WATLEV};

// The end of the run.
inline constexpr Step STEP_CLOSE_DATA{61, UNIT_DATA};
inline constexpr Step STEP_CLOSE_HS{62, UNIT_HS};
inline constexpr Step STEP_CLOSE_TP{63, UNIT_TP};
inline constexpr Step STEP_CLOSE_WATLEV{64, UNIT_WATLEV};

// The context a step's statement carries for its diagnostic.
inline StatementContext step_context(const Step& step) {
  return statement(step.statement, step.unit);
}

}  // namespace tolvane

// tolvane-compare's files under faults, with an IMEDS model and with NetCDF
// models (classic and NetCDF-4): every open and read refused in turn, every
// transfer cut short, every call interrupted, every allocation refused once
// and from then on. Each run ends in the file's name with the system's
// reason, in refused memory at the edge, or in the very report of the run
// without faults; never in a crash, a hang or another report.
#include <gtest/gtest.h>
#include <netcdf.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "compare/compare.h"
#include "compare/json_report.h"
#include "compare/text_report.h"
#include "program_run.h"
#include "test_support.h"

namespace tolvane_test {
namespace {

using namespace tolvane;

constexpr const char* OBSERVED = "o.IMEDS";

const std::string HEADER =
    " % IMEDS generic format - Water Level\r\n"
    " % year month day hour min sec watlev (m)\r\n"
    " ND_Tolvane UTC NAVD88\r\n";

// Two stations every ten minutes for an hour, at 2024-09-26.
const double LATITUDE[2] = {30, 31};
const double LONGITUDE[2] = {-81, -80};
double model_value(int station, int step) { return 0.25 * step + station; }

std::string imeds_text(bool model) {
  std::string text = HEADER;
  for (int s = 0; s < 2; ++s) {
    char line[160];
    std::snprintf(line, sizeof line, " S%d   %.6f   %.6f\r\n", s + 1, LATITUDE[s], LONGITUDE[s]);
    text += line;
    for (int i = 0; i <= 6; ++i) {
      const double value = model ? model_value(s, i) : 0.1 * i * (s + 1);
      std::snprintf(line, sizeof line, "%6d%6d%6d%6d%6d%6d%14.4f\r\n", 2024, 9, 26, i / 6,
                    (i % 6) * 10, 0, value);
      text += line;
    }
  }
  return text;
}

void check(int status) { ASSERT_EQ(status, NC_NOERR) << nc_strerror(status); }

void write_netcdf(const std::string& path, int format) {
  int id = 0, time_dim = 0, station_dim = 0, name_dim = 0;
  check(nc_create(path.c_str(), format, &id));
  check(nc_def_dim(id, "time", NC_UNLIMITED, &time_dim));
  check(nc_def_dim(id, "station", 2, &station_dim));
  check(nc_def_dim(id, "namelen", 4, &name_dim));
  int time = 0, name = 0, x = 0, y = 0, zeta = 0;
  check(nc_def_var(id, "time", NC_DOUBLE, 1, &time_dim, &time));
  const std::string units = "seconds since 2024-09-26 00:00:00";
  check(nc_put_att_text(id, time, "units", units.size(), units.c_str()));
  const int name_dims[2] = {station_dim, name_dim};
  check(nc_def_var(id, "station_name", NC_CHAR, 2, name_dims, &name));
  check(nc_def_var(id, "x", NC_DOUBLE, 1, &station_dim, &x));
  check(nc_def_var(id, "y", NC_DOUBLE, 1, &station_dim, &y));
  const int zeta_dims[2] = {time_dim, station_dim};
  check(nc_def_var(id, "zeta", NC_DOUBLE, 2, zeta_dims, &zeta));
  check(nc_enddef(id));
  check(nc_put_var_text(id, name, "S1\0\0S2\0\0"));
  check(nc_put_var_double(id, x, LONGITUDE));
  check(nc_put_var_double(id, y, LATITUDE));
  std::vector<double> times, values;
  for (int i = 0; i <= 6; ++i) {
    times.push_back(600.0 * i);
    for (int s = 0; s < 2; ++s) values.push_back(model_value(s, i));
  }
  const std::size_t start[2] = {0, 0};
  const std::size_t counts[2] = {times.size(), 2};
  check(nc_put_vara_double(id, time, start, counts, times.data()));
  check(nc_put_vara_double(id, zeta, start, counts, values.data()));
  check(nc_close(id));
}

struct Model {
  const char* name;
  const char* file;
  int format;  // -1: IMEDS
};
const Model MODELS[] = {{"IMEDS model", "m.IMEDS", -1},
                        {"classic NetCDF model", "m.nc", NC_CLOBBER},
                        {"NetCDF-4 model", "m.nc", NC_CLOBBER | NC_NETCDF4}};

// A scratch directory holding the observed file and the model.
struct Files {
  TempDir dir;
  const Model& model;
  explicit Files(const Model& m) : model(m) {
    write_file(dir / OBSERVED, imeds_text(false));
    if (m.format < 0) {
      write_file(dir / m.file, imeds_text(true));
    } else {
      write_netcdf(dir / m.file, m.format);
    }
  }

  // The comparison and its JSON report, or its failure.
  ProgramRun run(const FaultPlan& plan) const {
    const std::string model_file = model.file;
    return run_program_part(dir.path.string(), plan, [model_file] {
      compare::CompareOptions options;
      options.tolerance = 0.15;
      options.keep_chart = true;
      std::vector<compare::Comparison> comparisons;
      comparisons.push_back(compare::compare_files(OBSERVED, model_file, options));
      if (comparisons[0].failed) return "failed: " + comparisons[0].error;
      std::ostringstream text;
      text.exceptions(std::ios::badbit);  // refused memory is not a cut report
      compare::write_text_report(text, comparisons, report::TextStyle{});
      // The JSON document's library asks for memory as it destroys a
      // document, where no refusal can be reported: it is written, with
      // every figure, once the faults are over.
      remove_fault_plan();
      std::ostringstream json;
      compare::write_json_report(json, comparisons);
      return text.str() + json.str();
    });
  }
};

ProgramRun clean_run(const Files& files) {
  const ProgramRun clean = files.run({});
  EXPECT_EQ(clean.end, ENDED);
  const std::size_t json = clean.text.find("\n{");
  EXPECT_NE(json, std::string::npos) << clean.text;
  if (json != std::string::npos) {
    EXPECT_EQ(nlohmann::json::parse(clean.text.substr(json))["comparisons"][0]["stations"].size(),
              2u);
  }
  return clean;
}

std::string reason(const std::string& file, const char* what, int error) {
  return "failed: " + file + ": " + what + std::strerror(error);
}

TEST(CompareUnderFaults, EveryOpenAndReadRefusedInTurnNamesTheFileAndTheReason) {
  for (const Model& model : MODELS) {
    SCOPED_TRACE(model.name);
    const Files files(model);
    const ProgramRun clean = clean_run(files);
    struct Kind {
      PlatformCall call;
      int error;
      const char* what;  // "": the fault changes nothing
    };
    const Kind kinds[] = {{CALL_OPEN, EMFILE, "cannot open: "},
                          {CALL_READ, EIO, "cannot read: "},
                          {CALL_FSTAT, EIO, ""},
                          {CALL_CLOSE, EIO, ""}};
    for (const Kind& kind : kinds) {
      for (const std::string& file : {std::string(OBSERVED), std::string(model.file)}) {
        int n = 1;
        for (;; ++n) {
          SCOPED_TRACE(file + ", call " + std::to_string(kind.call) + " number " +
                       std::to_string(n));
          const ProgramRun got = files.run({{kind.call, file, n, 0, kind.error}});
          ASSERT_EQ(got.end, ENDED) << "signal " << got.signal;
          if (got.struck == 0) {
            EXPECT_EQ(got.text, clean.text);
            break;
          }
          EXPECT_EQ(got.text, *kind.what == '\0' ? clean.text : reason(file, kind.what, kind.error));
          ASSERT_LT(n, 100) << "no end to the calls";
        }
        // Every file is opened and read at least once.
        if (kind.call == CALL_OPEN || kind.call == CALL_READ) {
          EXPECT_GT(n, 1) << file;
        }
      }
    }
  }
}

TEST(CompareUnderFaults, TransfersCutShortAndCallsInterruptedChangeNoFigure) {
  for (const Model& model : MODELS) {
    SCOPED_TRACE(model.name);
    const Files files(model);
    const ProgramRun clean = clean_run(files);
    struct Case {
      const char* what;
      FaultPlan plan;
    };
    const Case cases[] = {
        {"every read one byte", {{CALL_READ, "", 1, 1, 0, 1}}},
        {"every read three bytes", {{CALL_READ, "", 1, 1, 0, 3}}},
        {"the model's first read five bytes", {{CALL_READ, model.file, 1, 0, 0, 5}}},
        {"every other call interrupted",
         {{CALL_OPEN, "", 1, 2, EINTR},
          {CALL_FSTAT, "", 1, 2, EINTR},
          {CALL_READ, "", 1, 2, EINTR},
          {CALL_CLOSE, "", 1, 1, EINTR},
          {CALL_START_THREAD, "", 1, 2, EINTR}}},
        {"no thread to read on", {{CALL_START_THREAD, "", 1, 1, EAGAIN}}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const ProgramRun got = files.run(c.plan);
      ASSERT_EQ(got.end, ENDED) << "signal " << got.signal;
      EXPECT_GT(got.struck, 0);
      EXPECT_EQ(got.text, clean.text);
    }
  }
}

TEST(CompareUnderFaults, TheNetcdfLibraryIsLoadedOnlyForANetcdfModel) {
  for (const Model& model : MODELS) {
    SCOPED_TRACE(model.name);
    const Files files(model);
    const ProgramRun clean = clean_run(files);
    const ProgramRun got = files.run({{CALL_LOAD_LIBRARY, "", 1, 0, ENOENT}});
    ASSERT_EQ(got.end, ENDED) << "signal " << got.signal;
    if (model.format < 0) {
      EXPECT_EQ(got.struck, 0);
      EXPECT_EQ(got.text, clean.text);
    } else {
      EXPECT_EQ(got.struck, 1);
      EXPECT_EQ(got.text, std::string("failed: m.nc: cannot load the NetCDF library ") +
                              TOLVANE_NETCDF_LIBRARY + ": No such file or directory");
    }
  }
}

// Allocation n refused (once, or from then on), for n = 1, 2, ... until the
// run makes fewer; a quick run takes every k-th, the long one every one.
void allocation_sweep(const Files& files, int period) {
  const ProgramRun clean = clean_run(files);
#ifdef TOLVANE_LONG_TESTS
  const int stride = 1;
#else
  const int stride = 37;
#endif
  int n = 1;
  for (;; n += stride) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " refused, period " + std::to_string(period));
    const ProgramRun got = files.run({{CALL_ALLOCATE, "", n, period, ENOMEM}});
    // Memory refused where a fallback exists (a sort without its buffer)
    // changes nothing; anywhere else it ends the run at the edge.
    if (got.end == ENDED) {
      EXPECT_EQ(got.text, clean.text);
      if (got.struck == 0) break;
      continue;
    }
    ASSERT_EQ(got.end, MEMORY_REFUSED) << "signal " << got.signal << ", text " << got.text;
    ASSERT_LT(n, 200000) << "no end to the allocations";
  }
  EXPECT_GT(n, 100);  // a comparison and its report take many
}

TEST(CompareUnderFaults, EveryAllocationRefusedOnceEndsAtTheEdge) {
  for (const Model& model : MODELS) {
    SCOPED_TRACE(model.name);
    allocation_sweep(Files(model), 0);
  }
}

TEST(CompareUnderFaults, AllocationsRefusedFromThenOnEndAtTheEdge) {
  for (const Model& model : MODELS) {
    SCOPED_TRACE(model.name);
    allocation_sweep(Files(model), 1);
  }
}

}  // namespace
}  // namespace tolvane_test

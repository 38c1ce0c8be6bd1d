// What the two files' headers say, settled before any record is read: the
// offsets that put each file's times in UTC, the conversion of the model's
// values to the observed file's unit, and whether their datums let them be
// compared. With the datum offsets a user gives per station.
#pragma once

#include <string>
#include <string_view>

#include "../imeds/fill_values.h"
#include "../imeds/header_meaning.h"
#include "../import/model_source.h"
#include "../imeds/value_unit.h"
#include "compare.h"

namespace tolvane::compare {

struct HeaderTerms {
  Seconds observed_offset = 0;  // subtracted from the file's times
  Seconds model_offset = 0;
  imeds::UnitConversion model_to_observed;
};

// The model side of a NetCDF file: times in UTC, its unit and datum where
// its attributes name them.
imeds::HeaderMeaning netcdf_meaning(const std::string& units, const std::string& datum);

// What a model file's header says (a NetCDF file's attributes; nothing of
// a fort.61), its own fill values added to `fills`; false with the problem
// set when the header cannot be read.
bool model_header(import::ModelSource& source, imeds::HeaderMeaning& meaning,
                  imeds::FillValues& fills);

// Fills the comparison's headers, unit and notes and the terms; false with
// the problem, naming the file and the line, when the files cannot be
// compared: a time zone of no known offset, units that do not convert, or
// different datums unless offsets are given or the mismatch allowed.
bool settle_headers(const imeds::HeaderMeaning& observed, const imeds::HeaderMeaning& model,
                    const CompareOptions& options, Comparison& result, HeaderTerms& terms,
                    std::string& problem);

// The offset for a station: its own, the others' ("*"), or none.
std::optional<double> datum_offset_for(const DatumOffsets& offsets, const std::string& station);

// A file of lines "identifier,offset" (an optional first line
// "identifier,offset", blank lines skipped), a row "*" for every other
// station. False with the reason and its line.
bool read_datum_offsets(std::string_view path, DatumOffsets& out, std::string& problem);

}  // namespace tolvane::compare

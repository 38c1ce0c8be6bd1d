// The one reader of IMEDS generic files, for every program that reads them:
// a file as numbered lines, its three header lines, and each line after them
// told apart as a station line, a data line (by the converter's columns or by
// words, as any writer lays it out), a blank line or neither; the calendar of
// data-line times and a station's usual step; what a header means (site,
// time zone and its offset, datum, unit, with unit conversion) and which
// values are fill values. With the converter's names and
// layout, which the converter writes from the same place.
#pragma once

#include "body_line.h"
#include "civil_time.h"
#include "fill_values.h"
#include "header_lines.h"
#include "header_meaning.h"
#include "layout.h"
#include "line_source.h"
#include "record_line.h"
#include "time_zone.h"
#include "usual_step.h"
#include "value_unit.h"

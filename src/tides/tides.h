// Tides: the harmonic analysis of a station's water levels (constituents
// chosen by the record's length or by name, nodal and satellite corrections
// at each time, mean and trend, confidence intervals from the residual's
// spectrum), the tide its constants predict, and the high and low waters of
// a series with the skill of a model's against the observed ones.
#pragma once

#include "astronomy.h"
#include "constituent_table.h"
#include "extrema.h"
#include "harmonic_analysis.h"
#include "water_level_skill.h"

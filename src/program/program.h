// The shell of every program beside the converter (whose dialogue is its
// own): the command line, the colour choice and the progress line,
// messages on standard error, report files written whole or not at all,
// standard output and its failures, and refused memory caught at the edge.
// A program's main only wires: its cli.cpp reads the options into a
// configuration, the work is a function of the configuration and the
// reports are functions of the result.
#pragma once

#include "command_line.h"
#include "descriptor_stream.h"
#include "memory_edge.h"
#include "messages.h"
#include "report_file.h"
#include "standard_output.h"
#include "terminal.h"

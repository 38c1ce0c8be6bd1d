// What every report of the programs beside the converter is made of: the
// texts of numbers, text from files made safe for a terminal, the text
// style and aligned tables. (The pages' shared parts are in page/page.h.)
#pragma once

#include "number_text.h"
#include "terminal_text.h"
#include "text_style.h"
#include "text_table.h"

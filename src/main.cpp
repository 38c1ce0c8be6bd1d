#include "files/connections.h"
#include "files/diagnostics.h"
#include "run/run.h"

// Arguments are ignored: the tool takes everything from its dialogue.
int main() {
  tolvane::init_units();
  tolvane::conversion_run();
  tolvane::exit_run(0);
}

// The tool's entry point: the whole run lives in RunMapwright, which returns
// the exit status after the exit prompt.
#include "driver/run.h"

int main(int argc, char** argv) { return mw::RunMapwright(argc, argv); }

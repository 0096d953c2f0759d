// A class-files source that reaches up to the start-up, above it: must not build.
#include "gradebook/startup/program.h"

// A class-files source that includes its own headers and those of the layers below it.
#include "console/screen.h"
#include "gradebook/classfiles/class_files.h"
#include "gradebook/state.h"

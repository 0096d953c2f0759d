#include "console/files.h"

// Being written.

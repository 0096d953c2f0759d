#include "console/entry.h"

// Being written.

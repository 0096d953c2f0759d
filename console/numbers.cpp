#include "console/numbers.h"

// Being written.

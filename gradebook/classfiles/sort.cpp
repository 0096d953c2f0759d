#include "gradebook/classfiles/sort.h"

namespace gb {

void sort_and_compress_command(Gradebook&) {}

}  // namespace gb

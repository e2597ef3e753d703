// Must not compile: see tests/layers/CMakeLists.txt.
#include "core/Db.h"

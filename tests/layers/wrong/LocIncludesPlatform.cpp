// Must not compile: see tests/layers/CMakeLists.txt.
#include "platform/Log.h"

// Must not compile: see tests/layers/CMakeLists.txt.
#include "platform/demo/Demo.h"

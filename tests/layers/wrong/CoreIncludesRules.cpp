// Must not compile: see tests/layers/CMakeLists.txt.
#include "rules/Engine.h"

/*
 * Reads the steady clock as fractional seconds; its epoch is unspecified, so only differences mean
 * anything.
 */
#include "platform/SteadyTime.h"

#include <chrono>

namespace Tavrel::Platform {

double SteadyTime::Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace Tavrel::Platform

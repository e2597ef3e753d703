/*
 * Turns elapsed time into whole frames, renders them in chunks into a scratch buffer and carries
 * the fraction over.
 */
#include "platform/NullAudio.h"

#include <algorithm>
#include <cmath>

namespace Tavrel::Platform {

void NullAudio::Pump(double seconds) {
    if (seconds <= 0) return;
    owed_ += seconds * Mixer().Rate();
    auto frames = static_cast<long long>(std::floor(owed_));
    // At 44100 Hz, 0.0125 s is 551.25 frames: 551 are rendered and 0.25 waits for the next call.
    owed_ -= static_cast<double>(frames);
    constexpr int kChunk = 1024;
    scratch_.resize(static_cast<std::size_t>(kChunk * Mixer().Channels()));
    while (frames > 0) {
        int n = static_cast<int>(std::min<long long>(frames, kChunk));
        Mixer().Render(scratch_.data(), n);
        frames -= n;
    }
}

}  // namespace Tavrel::Platform

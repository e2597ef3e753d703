/*
 * Builds record ids and checks ids that come from outside. New draws random characters from one
 * generator shared by all threads, while the other builders join a fixed prefix with their
 * arguments, so equal arguments give the same id again. The builders do not call IsValid on their
 * result.
 */
#include "core/Ids.h"

#include <array>
#include <chrono>
#include <initializer_list>
#include <mutex>
#include <random>

#include "core/Days.h"

namespace Tavrel::Core {

namespace {
// Each draw changes the engine's state, so the lock must be held around it.
struct SharedRng {
    std::mutex lock;
    std::mt19937_64 engine;

    SharedRng() {
        std::random_device entropy;
        auto time = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        // seed_seq works with 32-bit words, so the clock value goes in as two halves.
        std::seed_seq seed{entropy(), entropy(), entropy(), entropy(), static_cast<std::uint32_t>(time),
                           static_cast<std::uint32_t>(time >> 32)};
        engine.seed(seed);
    }
};

SharedRng& Rng() {
    static SharedRng rng;
    return rng;
}

// Every stored record's id is checked when it is read: one table look-up per character.
constexpr std::array<bool, 256> kAllowed = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                         c == '-' || c == '.' || c == ':' || c == '_';
    return t;
}();

// A plain char may be signed: byte 0xC3 would index at -61, but as unsigned it is 195 and stays
// inside the table.
bool Allowed(char c) { return kAllowed[static_cast<unsigned char>(c)]; }

std::string Join(std::initializer_list<std::string_view> parts) {
    std::string id;
    for (auto part : parts) id += part;
    return id;
}
}  // namespace

std::string Ids::New(std::string_view prefix) {
    std::string id;
    // The underscore and the 16 random characters make up the 17.
    id.reserve(prefix.size() + 17);
    id += prefix;
    id += '_';
    // Both ends are included, hence the -1: 36 characters give indexes 0 to 35.
    std::uniform_int_distribution<std::size_t> pick(0, Alphabet.size() - 1);
    SharedRng& rng = Rng();
    std::lock_guard<std::mutex> hold(rng.lock);
    for (int i = 0; i < 16; ++i) id += Alphabet[pick(rng.engine)];
    return id;
}

std::string Ids::Completion(std::string_view taskId, std::int32_t day) {
    return Join({"c_", taskId, "_", Days::Key(day)});
}

std::string Ids::Checkin(std::int32_t day) { return Join({"k_", Days::Key(day)}); }

std::string Ids::Bonus(std::string_view type, std::string_view key) { return Join({"b_", type, "_", key}); }

std::string Ids::Badge(std::string_view code) { return Join({"g_", code}); }

std::string Ids::Freeze(std::int32_t day) { return Join({"f_", Days::Key(day)}); }

std::int32_t Ids::FreezeDay(std::string_view id) {
    // substr(0, 2) accepts ids shorter than two characters, and substr(2) runs only after the
    // prefix has matched.
    return id.substr(0, 2) == "f_" ? Days::OfKey(id.substr(2)) : Days::Invalid;
}

// Every allowed character is ASCII, so the byte length is the UTF-16 length here.
bool Ids::IsValid(std::string_view id) {
    if (id.empty() || id.size() > MaxLength) return false;
    for (char c : id)
        if (!Allowed(c)) return false;
    return true;
}

}  // namespace Tavrel::Core

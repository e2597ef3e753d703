#include "platform/MachineZone.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace Tavrel::Platform {

namespace {

namespace fs = std::filesystem;

std::string ZoneFolder() {
    const char* dir = std::getenv("TZDIR");
    return dir && *dir ? dir : "/usr/share/zoneinfo";
}

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

// The zone name inside a path into the zone folder ("/usr/share/zoneinfo/Asia/Tehran").
std::string AfterZoneFolder(const std::string& path) {
    auto at = path.find("zoneinfo/");
    return at == std::string::npos ? path : path.substr(at + 9);
}

// A zone name as a file name under the zone folder: letters, digits and "_+-/.", no "..", not
// absolute, so no name reaches outside that folder.
bool IsZoneName(const std::string& zone) {
    if (zone.empty() || zone.front() == '/' || zone.find("..") != std::string::npos) return false;
    for (char c : zone) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '+' || c == '-' || c == '/' || c == '.';
        if (!ok) return false;
    }
    std::error_code ec;
    return fs::is_regular_file(fs::path(ZoneFolder()) / zone, ec);
}

std::int32_t LocalOffset(std::int64_t utcMs) {
    std::int64_t seconds = utcMs / 1000 - (utcMs % 1000 < 0 ? 1 : 0);
    auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    // Historic mean-time offsets are not whole minutes (Monrovia's -0:44:30): to the nearest
    // minute, halves to even, as the core's own zone reads them.
    long offset = local.tm_gmtoff;
    long q = offset / 60, r = offset % 60;
    if (r < 0) {
        q -= 1;
        r += 60;
    }
    if (r > 30 || (r == 30 && q % 2 != 0)) q += 1;
    return static_cast<std::int32_t>(q);
}

// Sets TZ for the life of the scope and puts back what was there.
class TzScope {
public:
    explicit TzScope(const std::string& zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone.c_str(), 1);
        tzset();
    }
    ~TzScope() {
        if (saved_) setenv("TZ", saved_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    TzScope(const TzScope&) = delete;
    TzScope& operator=(const TzScope&) = delete;

private:
    std::optional<std::string> saved_;
};

}  // namespace

std::string MachineZone::Id() {
    if (const char* tz = std::getenv("TZ")) {
        std::string id = tz;
        if (!id.empty() && id.front() == ':') id.erase(0, 1);
        return id.empty() ? "UTC" : AfterZoneFolder(id);
    }
    std::ifstream file("/etc/timezone");
    std::string line;
    if (file && std::getline(file, line) && !Trim(line).empty()) return Trim(line);
    std::error_code ec;
    fs::path target = fs::read_symlink("/etc/localtime", ec);
    if (!ec) return AfterZoneFolder(target.string());
    return "UTC";
}

std::int32_t MachineZone::OffsetMinutes(const std::string& zone, std::int64_t utcMs) {
    if (zone.empty() || zone == Id()) {
        tzset();
        return LocalOffset(utcMs);
    }
    if (!IsZoneName(zone)) throw std::invalid_argument("unknown time zone " + zone);
    TzScope scope(zone);
    return LocalOffset(utcMs);
}

}  // namespace Tavrel::Platform

#pragma once

#include <string_view>

namespace Tavrel {

// What this build of the app calls itself: logged with "app.open" and sent to the service.
class AppInfo {
public:
    static constexpr std::string_view Version = "1.2.0";
};

}  // namespace Tavrel

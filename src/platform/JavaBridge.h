#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/JavaClass.h"
#include "platform/JavaException.h"
#include "platform/JavaValue.h"

namespace Tavrel::Platform {

// The engine's bridge to Java, on the desktop: classes registered by name answer static calls
// with typed arguments and results, handles must be released, and runtime permissions are asked
// through a stand-in of the system prompt. Main thread only.
class JavaBridge {
public:
    static void Register(std::string name, std::shared_ptr<JavaClass> cls);
    static void Unregister(std::string_view name);
    // Forgets every class, handle and permission, as a fresh process would start.
    static void Reset();

    // A new handle to the class; throws JavaException when no class has that name.
    static JavaObject FindClass(std::string_view name);
    // A new handle to the current activity.
    static JavaObject CurrentActivity();
    static void Release(JavaObject object);
    // Handles made and not yet released.
    static int LiveHandles();

    // Throws JavaException for a stale handle, a missing method, arguments or a result type that
    // do not match its signature, and whatever the method threw.
    static JavaValue CallStatic(JavaObject cls, std::string_view method, JavaType result,
                                const std::vector<JavaValue>& args);
    static std::int32_t GetStaticInt(std::string_view className, std::string_view field);

    static bool HasPermission(std::string_view permission);
    // The system prompt: the permission is granted or denied by the scripted answer (granted
    // unless told otherwise) and the matching callback runs.
    static void RequestPermission(const std::string& permission, std::function<void()> granted,
                                  std::function<void()> denied);
    static void SetPermissionAnswer(bool grant);
    static void Grant(const std::string& permission);
    // The permissions asked for through the prompt, in order.
    static const std::vector<std::string>& Requested();
};

}  // namespace Tavrel::Platform

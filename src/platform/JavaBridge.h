#pragma once

#include <functional>
#include <memory>
#include <optional>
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
    // Instance calls without arguments that give an object, and int field reads, on the objects
    // the host reads the system's night mode from: the activity's "getResources", their
    // "getConfiguration" and its field "uiMode". The result is a new handle. Throws JavaException
    // for a stale handle, any other method or field, and while the mode is unreadable.
    static JavaObject CallObject(JavaObject object, std::string_view method);
    static std::int32_t GetInt(JavaObject object, std::string_view field);
    // The configuration's "uiMode" (0x11 by default: a normal screen, night mode off); none
    // makes it unreadable.
    static void SetUiMode(std::optional<std::int32_t> mode);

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

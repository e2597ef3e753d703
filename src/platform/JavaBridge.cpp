/*
 * Plays the Java side of the bridge in memory. Classes are registered by name, and FindClass,
 * CurrentActivity and CallObject give out numbered handles that later calls look up in one table.
 * A handle stores only its target's name, so class lookups happen anew at each call. Failures are
 * thrown as JavaException with Java-style texts. All of it, permissions included, lives in one
 * process-wide State that Reset replaces.
 */
#include "platform/JavaBridge.h"

#include <map>
#include <set>

namespace Tavrel::Platform {

namespace {

constexpr std::string_view kActivity = "<activity>";
constexpr std::string_view kResources = "<resources>";
constexpr std::string_view kConfiguration = "<configuration>";

// These names go only into error texts; matching compares the JavaType values themselves.
const char* TypeName(JavaType t) {
    switch (t) {
        case JavaType::Void: return "void";
        case JavaType::Bool: return "boolean";
        case JavaType::Int: return "int";
        case JavaType::Long: return "long";
        case JavaType::String: return "String";
        case JavaType::Object: return "Object";
    }
    return "?";
}

struct State {
    // std::less<> lets a string_view be looked up without building a string.
    std::map<std::string, std::shared_ptr<JavaClass>, std::less<>> classes;
    std::map<std::int64_t, std::string> handles;  // handle -> class name, or kActivity
    std::int64_t next = 1;
    std::set<std::string, std::less<>> granted;
    std::vector<std::string> requested;
    bool grant = true;
    std::optional<std::int32_t> uiMode = 0x11;
};

// Built on first use, so it is ready even for calls made during static initialisation.
State& S() {
    static State s;
    return s;
}

// Each call makes a new handle, even for the same target, and each needs its own Release. Numbers
// are not reused until Reset, so a released handle stays stale.
JavaObject NewHandle(std::string target) {
    JavaObject o{S().next++};
    S().handles.emplace(o.Handle, std::move(target));
    return o;
}

}  // namespace

void JavaBridge::Register(std::string name, std::shared_ptr<JavaClass> cls) {
    // Replaces a class of the same name; handles already given out then reach the new one, as they
    // hold only the name.
    S().classes[std::move(name)] = std::move(cls);
}

void JavaBridge::Unregister(std::string_view name) {
    auto it = S().classes.find(name);
    if (it != S().classes.end()) S().classes.erase(it);
}

void JavaBridge::Reset() { S() = State{}; }

JavaObject JavaBridge::FindClass(std::string_view name) {
    if (!S().classes.contains(name)) throw JavaException("java.lang.ClassNotFoundException: " + std::string(name));
    return NewHandle(std::string(name));
}

JavaObject JavaBridge::CurrentActivity() { return NewHandle(std::string(kActivity)); }

void JavaBridge::Release(JavaObject object) { S().handles.erase(object.Handle); }

int JavaBridge::LiveHandles() { return static_cast<int>(S().handles.size()); }

// Checks run from the outside in: the handle, its class, the exact signature, then the handles
// among the arguments. Invoke is reached only when all of them pass.
JavaValue JavaBridge::CallStatic(JavaObject cls, std::string_view method, JavaType result,
                                 const std::vector<JavaValue>& args) {
    auto h = S().handles.find(cls.Handle);
    if (h == S().handles.end() || h->second == kActivity) throw JavaException("stale or wrong class handle");
    auto c = S().classes.find(h->second);
    if (c == S().classes.end()) throw JavaException("java.lang.ClassNotFoundException: " + h->second);
    // Builds the text for the error, such as add(int,int)int for two ints that return an int.
    std::string signature = std::string(method) + "(";
    for (std::size_t i = 0; i < args.size(); ++i) signature += (i ? "," : "") + std::string(TypeName(TypeOf(args[i])));
    signature += ")" + std::string(TypeName(result));
    const JavaClass::Method* m = c->second->Find(method);
    bool matches = m && m->Result == result && m->Params.size() == args.size();
    // Types must match exactly, with no widening: an int passed for a long parameter is a
    // NoSuchMethodError.
    for (std::size_t i = 0; matches && i < args.size(); ++i) matches = m->Params[i] == TypeOf(args[i]);
    if (!matches) throw JavaException("java.lang.NoSuchMethodError: " + signature);
    // A handle of 0 fails here too, since numbering starts at 1.
    for (const JavaValue& a : args)
        if (auto* o = std::get_if<JavaObject>(&a); o && !S().handles.contains(o->Handle))
            throw JavaException("stale handle passed to " + std::string(method));
    return c->second->Invoke(method, args);
}

std::int32_t JavaBridge::GetStaticInt(std::string_view className, std::string_view field) {
    auto c = S().classes.find(className);
    if (c == S().classes.end()) throw JavaException("java.lang.ClassNotFoundException: " + std::string(className));
    if (auto v = c->second->StaticInt(field)) return *v;
    throw JavaException("java.lang.NoSuchFieldError: " + std::string(field));
}

// Knows one chain: activity, getResources, getConfiguration, and from there GetInt reads uiMode.
// Each step returns a further handle to release.
JavaObject JavaBridge::CallObject(JavaObject object, std::string_view method) {
    auto h = S().handles.find(object.Handle);
    if (h == S().handles.end()) throw JavaException("stale handle");
    if (h->second == kActivity && method == "getResources") return NewHandle(std::string(kResources));
    if (h->second == kResources && method == "getConfiguration") {
        if (!S().uiMode) throw JavaException("java.lang.IllegalStateException: no configuration");
        return NewHandle(std::string(kConfiguration));
    }
    throw JavaException("java.lang.NoSuchMethodError: " + std::string(method) + "()Object");
}

std::int32_t JavaBridge::GetInt(JavaObject object, std::string_view field) {
    auto h = S().handles.find(object.Handle);
    if (h == S().handles.end()) throw JavaException("stale handle");
    // If the mode is cleared after the configuration handle was given out, the read fails as a
    // missing field.
    if (h->second == kConfiguration && field == "uiMode" && S().uiMode) return *S().uiMode;
    throw JavaException("java.lang.NoSuchFieldError: " + std::string(field));
}

void JavaBridge::SetUiMode(std::optional<std::int32_t> mode) { S().uiMode = mode; }

bool JavaBridge::HasPermission(std::string_view permission) { return S().granted.contains(permission); }

// Answers before it returns, so callbacks run inside this call. The permission is stored first, so
// HasPermission is already true within granted. A denial does not take back an earlier grant.
void JavaBridge::RequestPermission(const std::string& permission, std::function<void()> granted,
                                   std::function<void()> denied) {
    S().requested.push_back(permission);
    if (S().grant) S().granted.insert(permission);
    if (S().grant && granted) granted();
    if (!S().grant && denied) denied();
}

void JavaBridge::SetPermissionAnswer(bool grant) { S().grant = grant; }

// Leaves no entry in Requested, unlike a grant that came from a request.
void JavaBridge::Grant(const std::string& permission) { S().granted.insert(permission); }

// Refers to the live list: it holds requests in order, repeats and denied ones included, and grows
// with later ones.
const std::vector<std::string>& JavaBridge::Requested() { return S().requested; }

}  // namespace Tavrel::Platform

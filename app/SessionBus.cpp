/*
 * Decides from the environment whether libdbus's start of a session bus could find an address, a
 * user bus or a launcher, and otherwise points libdbus at a disabled address. CurrentEnvironment
 * reads the variables, AutolaunchCannotSucceed checks them against the file system, and
 * SkipAutolaunchThatCannotSucceed joins the two.
 */
#include "SessionBus.h"

#include <cstdlib>
#include <unistd.h>

namespace SessionBus {
namespace {

const char AddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
const char Launcher[] = "dbus-launch";

bool Exists(const std::string &path)
{
    return access(path.c_str(), F_OK) == 0;
}

bool IsProgram(const std::string &folder, const char *name)
{
    // An empty entry of a search path is the current folder.
    const std::string path = (folder.empty() ? std::string(".") : folder) + '/' + name;
    return access(path.c_str(), X_OK) == 0;
}

// As execvp searches: where PATH is unset, the C library's default.
bool OnSearchPath(const TEnvironment &environment, const char *name)
{
    const std::string path = environment.PathSet ? environment.Path : "/bin:/usr/bin";
    for (size_t from = 0;;) {
        const size_t colon = path.find(':', from);
        // On the last entry colon is npos, so colon - from wraps to a huge count and substr takes
        // the rest of PATH. An empty PATH still tests the current folder once.
        if (IsProgram(path.substr(from, colon - from), name))
            return true;
        if (colon == std::string::npos)
            return false;
        from = colon + 1;
    }
}

} // namespace

TEnvironment CurrentEnvironment()
{
    const char *runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    const char *path = std::getenv("PATH");
    return {std::getenv(AddressVariable) != nullptr, runtimeDir ? runtimeDir : "", path != nullptr,
            path ? path : ""};
}

bool AutolaunchCannotSucceed(const TEnvironment &environment, const std::string &binDir)
{
    if (environment.AddressSet)
        return false;
    if (!environment.RuntimeDir.empty() && Exists(environment.RuntimeDir + "/bus"))
        return false;
    return !IsProgram(binDir, Launcher) && !OnSearchPath(environment, Launcher);
}

void SkipAutolaunchThatCannotSucceed()
{
    if (AutolaunchCannotSucceed(CurrentEnvironment()))
        setenv(AddressVariable, "disabled:", 0);
}

} // namespace SessionBus

#pragma once

#include <string>

// Qt's accessibility bridge asks the session's message bus, as the first
// widget is made, whether a screen reader runs. Where the session names no
// bus, libdbus forks the process to run dbus-launch and start one, and the
// window waits for the attempt: about 9 ms of the start on a virtual screen
// here, most of it the fork of a process that has already mapped Qt and its
// fonts. Where dbus-launch is not installed, that attempt can only fail; the
// program then tells libdbus there is no bus.
namespace SessionBus {

// What libdbus consults to find the session bus.
struct TEnvironment {
    bool AddressSet = false; // DBUS_SESSION_BUS_ADDRESS, even when empty
    std::string RuntimeDir;  // XDG_RUNTIME_DIR, whose "bus" is the user's bus
    bool PathSet = false;
    std::string Path; // PATH, searched for dbus-launch after libdbus's folder
};

TEnvironment CurrentEnvironment();

// Whether asking libdbus for the session bus would fork only to fail: no
// address named, no user bus in the runtime folder, and no dbus-launch in
// libdbus's own folder or on the search path.
bool AutolaunchCannotSucceed(const TEnvironment &environment,
                             const std::string &binDir = "/usr/bin");

// Sets DBUS_SESSION_BUS_ADDRESS to "disabled:" where the start of a session
// bus cannot succeed, so that libdbus fails at once; elsewhere changes
// nothing. Call before any thread starts: it changes the environment.
void SkipAutolaunchThatCannotSucceed();

} // namespace SessionBus

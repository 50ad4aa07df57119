#pragma once

#include <thread>

struct _FcConfig;

// Fontconfig's configuration and font list, read on a thread of their own
// while Qt connects to the display, so that the first text the window lays
// out does not wait for them. Read as FcInit reads them, without also parsing
// every template configuration in conf.avail: FcInit does that only so that
// configuration tools can list them, and it takes a third of its time.
class TFontconfigStart {
public:
    TFontconfigStart();
    ~TFontconfigStart();
    TFontconfigStart(const TFontconfigStart &) = delete;
    TFontconfigStart &operator=(const TFontconfigStart &) = delete;

    // Waits until the configuration is fontconfig's current one. Called
    // before anything of Qt asks fontconfig: a configuration made current
    // while Qt works with another would replace that one under it.
    void Wait();

    // The system's configuration (or the file FONTCONFIG_FILE names) with
    // its fonts, not made current; null when it cannot be read or names no
    // cache folder, where FcInit's own fallbacks are wanted.
    static _FcConfig *LoadConfiguration();

private:
    std::thread FThread;
};

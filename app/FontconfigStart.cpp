/*
 * The constructor starts a thread that loads fontconfig's configuration and fonts through
 * LoadConfiguration and makes them current, and falls back to FcInit when loading or making
 * current fails. Wait joins that thread, and the destructor calls Wait so the thread never
 * outlives the object.
 */
#include "FontconfigStart.h"

#include <fontconfig/fontconfig.h>

namespace {

bool HasCacheFolder(FcConfig *config)
{
    FcStrList *folders = FcConfigGetCacheDirs(config);
    // FcStrListNext returns null on an empty list, so a configuration that names no cache folder
    // counts as unusable and LoadConfiguration rejects it.
    const bool any = folders && FcStrListNext(folders);
    if (folders)
        FcStrListDone(folders);
    return any;
}

} // namespace

FcConfig *TFontconfigStart::LoadConfiguration()
{
    FcConfig *config = FcConfigCreate();
    if (config && FcConfigParseAndLoad(config, nullptr, FcTrue) && HasCacheFolder(config) &&
        FcConfigBuildFonts(config))
        return config;
    if (config)
        FcConfigDestroy(config);
    return nullptr;
}

TFontconfigStart::TFontconfigStart()
    : FThread([] {
          // The configuration stays current for the whole run; the reference
          // made here is never given back.
          FcConfig *config = LoadConfiguration();
          if (config && !FcConfigSetCurrent(config)) {
              FcConfigDestroy(config);
              config = nullptr;
          }
          if (!config)
              FcInit();
      })
{
}

TFontconfigStart::~TFontconfigStart()
{
    Wait();
}

void TFontconfigStart::Wait()
{
    if (FThread.joinable())
        FThread.join();
}

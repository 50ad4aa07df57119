/*
 * Tests TFontconfigStart against fontconfig itself. Faces lists every face a configuration offers
 * as file:index. The first test compares the configuration LoadConfiguration returns with the one
 * FcInitLoadConfigAndFonts returns, then checks in a child process what becomes current after
 * Wait. TConfigFile points FONTCONFIG_FILE at another file for one scope, so the second test can
 * show LoadConfiguration returning null for a file that cannot be read or that names no cache
 * folder.
 */
#include "FontconfigStart.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// Every face a configuration offers, as "file:index".
std::set<std::string> Faces(FcConfig *config)
{
    std::set<std::string> faces;
    FcPattern *any = FcPatternCreate();
    FcObjectSet *wanted = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    // An empty pattern matches every font. With a null configuration, fontconfig uses the current
    // one, which is what the child process relies on.
    FcFontSet *fonts = FcFontList(config, any, wanted);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8 *file = nullptr;
        int index = 0;
        FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file);
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        faces.insert(std::string(reinterpret_cast<const char *>(file)) + ':' +
                     std::to_string(index));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(any);
    return faces;
}

// FONTCONFIG_FILE set for one scope.
class TConfigFile {
public:
    explicit TConfigFile(const QByteArray &path) : FOld(qgetenv("FONTCONFIG_FILE"))
    {
        FHad = qEnvironmentVariableIsSet("FONTCONFIG_FILE");
        qputenv("FONTCONFIG_FILE", path);
    }
    ~TConfigFile()
    {
        // Restores the earlier value, even an empty one, or removes the variable when it was
        // unset, so later tests see the environment unchanged.
        if (FHad)
            qputenv("FONTCONFIG_FILE", FOld);
        else
            qunsetenv("FONTCONFIG_FILE");
    }

private:
    QByteArray FOld;
    bool FHad = false;
};

TEST(FontconfigStartTest, OffersTheFontsFcInitOffersAndBecomesCurrentOnlyOnceWaitedFor)
{
    FcConfig *reference = FcInitLoadConfigAndFonts();
    ASSERT_NE(reference, nullptr);
    const std::set<std::string> expected = Faces(reference);
    FcConfigDestroy(reference);
    ASSERT_FALSE(expected.empty()) << "no fonts on this machine";

    FcConfig *loaded = TFontconfigStart::LoadConfiguration();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Faces(loaded), expected);
    // LoadConfiguration must return a configuration without making it current.
    EXPECT_NE(FcConfigGetCurrent(), loaded) << "loading alone makes nothing current";
    FcConfigDestroy(loaded);

    // In a process of its own: the configuration it makes current replaces
    // whatever this one uses.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe death-test style runs the test binary again in the child process. std::_Exit
    // ends the child without running destructors, and its exit code reports whether the current
    // configuration offers the expected faces.
    EXPECT_EXIT(
        {
            TFontconfigStart start;
            start.Wait();
            std::_Exit(Faces(nullptr) == expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "the current configuration offers the same fonts";
}

// Where FcInit would fall back (a configuration file that cannot be read) or
// add folders of its own (no cache folder named), it is left to FcInit.
TEST(FontconfigStartTest, LeavesUnusualConfigurationsToFcInit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        TConfigFile missing(dir.filePath(QStringLiteral("missing.conf")).toLocal8Bit());
        EXPECT_EQ(TFontconfigStart::LoadConfiguration(), nullptr);
    }
    const QString noCache = dir.filePath(QStringLiteral("fonts.conf"));
    QFile file(noCache);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A configuration that names a font folder but has no cachedir element.
    file.write("<?xml version=\"1.0\"?>\n<fontconfig><dir>/usr/share/fonts</dir></fontconfig>\n");
    file.close();
    TConfigFile uncached(noCache.toLocal8Bit());
    EXPECT_EQ(TFontconfigStart::LoadConfiguration(), nullptr);
}

} // namespace

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef VARNETH_GUARDED_APPLICATION
#include "GuardedApplication.h"
using TTestApplication = TGuardedApplication;
#else
using TTestApplication = QApplication;
#endif

// Tests run headless: the diagram control is a widget, but is never shown.
// The workspace's tests run under the program's own application object.
// What the program keeps in the user's data and cache folders (recovered
// work, own schemes, drawn pictures) goes to folders of the run's own, never
// into the real ones.
int main(int argc, char **argv)
{
    const QTemporaryDir userData, userCache;
    if (userData.isValid())
        qputenv("XDG_DATA_HOME", QFile::encodeName(userData.path()));
    if (userCache.isValid())
        qputenv("XDG_CACHE_HOME", QFile::encodeName(userCache.path()));
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    TTestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
#ifdef VARNETH_GUARDED_APPLICATION
    // Every handler guards itself: the application's catch is a last resort
    // that no test may reach.
    app.SetErrorReporter([](const QString &message) {
        ADD_FAILURE() << "an error unwound through Qt's event loop: " << message.toStdString();
    });
#endif
    return RUN_ALL_TESTS();
}

/*
 * Tests SessionBus::AutolaunchCannotSucceed, which judges from an environment and libdbus's own
 * folder whether starting a session bus could work. TFolders makes a temporary runtime folder, a
 * libdbus folder and a search path of two folders, puts a file where a case asks for one, and
 * builds a TEnvironment pointing at them. In these cases, the launch is judged hopeless only when
 * no address is set, no bus file is in the runtime folder and no runnable dbus-launch is found. A
 * last test checks that libdbus refuses the address "disabled:" at once.
 */
#include "SessionBus.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using SessionBus::TEnvironment;

// A runtime folder, libdbus's own folder ("bin") and the two folders of a
// search path ("one", "two"), each holding what a case puts there.
class TFolders {
public:
    TFolders()
    {
        for (const char *folder : {"run", "bin", "one", "two"})
            QDir(FRoot.path()).mkpath(QString::fromLatin1(folder));
    }

    std::string Folder(const QString &name) const
    {
        return QDir(FRoot.path()).filePath(name).toStdString();
    }

    void Put(const QString &file, QFile::Permissions permissions) const
    {
        QFile out(QDir(FRoot.path()).filePath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.close();
        // Permissions are set on the empty file after it is closed. A dbus-launch without the
        // owner's execute bit does not count as a launcher.
        out.setPermissions(permissions);
    }

    TEnvironment Environment() const
    {
        TEnvironment environment;
        environment.RuntimeDir = Folder(QStringLiteral("run"));
        environment.PathSet = true;
        // The search path in colon-separated form, with "one" searched before "two".
        environment.Path = Folder(QStringLiteral("one")) + ':' + Folder(QStringLiteral("two"));
        return environment;
    }

    bool CannotSucceed(const TEnvironment &environment) const
    {
        return SessionBus::AutolaunchCannotSucceed(environment, Folder(QStringLiteral("bin")));
    }

private:
    QTemporaryDir FRoot;
};

const QFile::Permissions Runnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
const QFile::Permissions NotRunnable = QFile::ReadOwner | QFile::WriteOwner;

TEST(SessionBusTest, OnlyANamelessBusWithoutALauncherIsSkipped)
{
    struct TCase {
        const char *name;
        QString file; // put before asking, if any
        QFile::Permissions permissions;
        bool addressSet;
        bool cannotSucceed;
    };
    // The bus file in the runtime folder counts without execute permission: being present is
    // enough.
    const TCase cases[] = {
        {"nothing anywhere", {}, Runnable, false, true},
        {"an address named, even empty", {}, Runnable, true, false},
        {"the user's bus in the runtime folder", "run/bus", NotRunnable, false, false},
        {"dbus-launch in libdbus's folder", "bin/dbus-launch", Runnable, false, false},
        {"dbus-launch on the search path", "two/dbus-launch", Runnable, false, false},
        {"a dbus-launch that cannot run", "one/dbus-launch", NotRunnable, false, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TFolders folders;
        if (!c.file.isEmpty())
            folders.Put(c.file, c.permissions);
        TEnvironment environment = folders.Environment();
        // Setting an address at all, even an empty one, means the bus is not skipped.
        environment.AddressSet = c.addressSet;
        EXPECT_EQ(folders.CannotSucceed(environment), c.cannotSucceed);
    }
}

TEST(SessionBusTest, AnUnsetSearchPathIsTheSystemDefault)
{
    const TFolders folders;
    TEnvironment environment = folders.Environment();
    // With no search path set, the system default is searched, so the expected result depends on
    // whether dbus-launch is installed in /usr/bin or /bin.
    environment.PathSet = false;
    const bool installed = QFile::exists(QStringLiteral("/usr/bin/dbus-launch")) ||
                           QFile::exists(QStringLiteral("/bin/dbus-launch"));
    EXPECT_EQ(folders.CannotSucceed(environment), !installed);
}

// What the program sets makes libdbus refuse the address at once, rather
// than read it as a bus to start or to connect to.
TEST(SessionBusAddressTest, DisabledIsRefusedAsAnAddress)
{
    const QDBusConnection bus =
        QDBusConnection::connectToBus(QStringLiteral("disabled:"), QStringLiteral("probe"));
    EXPECT_FALSE(bus.isConnected());
    EXPECT_EQ(bus.lastError().type(), QDBusError::BadAddress)
        << bus.lastError().message().toStdString();
    // Drops the named connection "probe" so that the name is free for later connections.
    QDBusConnection::disconnectFromBus(QStringLiteral("probe"));
}

} // namespace

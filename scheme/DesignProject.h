#pragma once

#include "IniFile.h"
#include "RecoveryStore.h"

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>

// The open design project and its working state, without widgets: where its
// settings file lies, the settings themselves, whether it is open and has
// unsaved changes, and where a crash's recovery of it is kept.
class TDesignProject {
public:
    explicit TDesignProject(const QString &recoveryFolder = TRecoveryStore::DefaultFolder())
        : FRecovery(recoveryFolder)
    {
    }

    bool IsOpen() const { return FOpen; }
    bool IsModified() const { return FModified; }
    // The settings file; empty while none is chosen.
    const QString &Path() const { return FPath; }
    // The project's settings; null while none is chosen.
    TIniFile *Settings() const { return FSettings.get(); }
    QString SchemeName() const;

    // The lock that keeps a second program off a scheme while it is open:
    // null with the reason in *problem when another program holds it. A
    // lock a crashed program left behind is taken over; where no lock can
    // be made (a folder that cannot be written) the scheme opens unlocked.
    static std::unique_ptr<QLockFile> TakeLock(const QString &settingsFile, QString *problem);
    static QString LockFileOf(const QString &settingsFile);
    // The same, handing over the lock this project holds when it is that scheme's.
    std::unique_ptr<QLockFile> TakeLockFor(const QString &settingsFile, QString *problem);

    // The settings file the project now works on (read if it exists).
    void Choose(const QString &settingsFile);
    // The same with settings read already and the scheme's lock taken.
    void Choose(std::unique_ptr<TIniFile> settings, std::unique_ptr<QLockFile> lock);
    // Forgets the settings file; the project is then neither open nor modified.
    void Forget();
    void SetOpen(bool open) { FOpen = open; }
    void SetModified(bool modified) { FModified = modified; }

    const TRecoveryStore &Recovery() const { return FRecovery; }
    void SetRecoveryFolder(const QString &folder) { FRecovery = TRecoveryStore(folder); }
    // The project's recovery is no longer needed (saved, or closed cleanly),
    // nor the record it was restored from.
    void DiscardRecovery();
    void SetRestoredFrom(const QString &recordFile) { FRestoredFrom = recordFile; }

    // The drawings as they were read or written last; ChangedOnDisk names
    // the files (settings or drawings) another program changed since.
    void RecordDrawings();
    QStringList ChangedOnDisk() const;

    // The settings and both drawings as one unit: nothing is replaced until
    // all three are written. Empty when saved, else the designer's message.
    QString SaveFiles(const QByteArray &wiring, const QByteArray &guard);

private:
    QString FPath;
    std::unique_ptr<TIniFile> FSettings;
    bool FOpen = false;
    bool FModified = false;
    TRecoveryStore FRecovery;
    QString FRestoredFrom;
    std::unique_ptr<QLockFile> FLock;
    // Size and change time of the drawings as last read or written.
    QList<std::pair<qint64, qint64>> FDrawingStamps;
};

#pragma once

#include "IniFile.h"
#include "RecoveryStore.h"

#include <QString>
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

    // The settings file the project now works on (read if it exists).
    void Choose(const QString &settingsFile);
    // The same with settings read already.
    void Choose(std::unique_ptr<TIniFile> settings);
    // Forgets the settings file; the project is then neither open nor modified.
    void Forget();
    void SetOpen(bool open) { FOpen = open; }
    void SetModified(bool modified) { FModified = modified; }

    const TRecoveryStore &Recovery() const { return FRecovery; }
    void SetRecoveryFolder(const QString &folder) { FRecovery = TRecoveryStore(folder); }
    // The project's recovery is no longer needed (saved, or closed cleanly).
    void DiscardRecovery() const;

private:
    QString FPath;
    std::unique_ptr<TIniFile> FSettings;
    bool FOpen = false;
    bool FModified = false;
    TRecoveryStore FRecovery;
};

#include "DesignProject.h"

#include <QFileInfo>

QString TDesignProject::SchemeName() const
{
    return QFileInfo(FPath).completeBaseName();
}

void TDesignProject::Choose(const QString &settingsFile)
{
    Choose(std::make_unique<TIniFile>(settingsFile));
}

void TDesignProject::Choose(std::unique_ptr<TIniFile> settings)
{
    FPath = settings->FileName();
    FSettings = std::move(settings);
}

void TDesignProject::Forget()
{
    FPath.clear();
    FSettings.reset();
    FOpen = false;
    FModified = false;
}

void TDesignProject::DiscardRecovery() const
{
    if (!FPath.isEmpty())
        FRecovery.Remove(FPath);
}

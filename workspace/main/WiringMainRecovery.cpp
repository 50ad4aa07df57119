// Crash recovery: while the open project has unsaved changes its drawings
// and page-0 fields are kept every two minutes (and before risky commands)
// in the user's data folder; a save or a clean close removes them, and the
// next start offers what a crash left behind.
#include "WiringMain.h"

#include "GraphControl.h"
#include "ProjectPage.h"
#include "RecoveryStore.h"
#include "SchemeFiles.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

constexpr int RecoveryInterval = 2 * 60 * 1000;

} // namespace

void TFrmMain::SetUpRecovery()
{
    FRecoveryTimer = new QTimer(this);
    FRecoveryTimer->setInterval(RecoveryInterval);
    connect(FRecoveryTimer, &QTimer::timeout, this, [this] {
        if (ProjectOpen() && Modified())
            KeepForRecovery();
    });
    FRecoveryTimer->start();
}

void TFrmMain::SetRecoveryInterval(int milliseconds)
{
    FRecoveryTimer->setInterval(milliseconds);
}

QString TFrmMain::RecoveryFileOf(const QString &projectPath) const
{
    return FProject.Recovery().FileOf(projectPath);
}

bool TFrmMain::KeepForRecovery()
{
    if (!ProjectOpen() || ProjectPath().isEmpty())
        return false;
    TRecoveredProject project;
    project.ProjectPath = ProjectPath();
    project.SchemeName = FProject.SchemeName();
    project.Time = QDateTime::currentDateTime();
    project.Fields = FProjectPage->Texts();
    try {
        project.Wiring = FWiring->SaveToBytes();
        project.Guard = FGuard->SaveToBytes();
        FProject.Recovery().Save(project);
    } catch (const std::exception &error) {
        // Told once: a message every two minutes would stop the designer's work.
        qWarning("Cannot keep the project for recovery: %s", error.what());
        if (!FRecoveryFailureTold) {
            FRecoveryFailureTold = true;
            Tell(QStringLiteral("无法自动保存恢复文件，程序异常退出时未保存的修改将会丢失：\n%1")
                     .arg(QString::fromStdString(error.what())),
                 IUserDialogs::Warning);
        }
        return false;
    }
    FRecoveryFailureTold = false;
    return true;
}

void TFrmMain::DiscardRecovery()
{
    FProject.DiscardRecovery();
}

bool TFrmMain::OfferRecovery()
{
    if (ProjectOpen())
        return false;
    for (const TRecoveredProject &project : FProject.Recovery().List()) {
        const QString question =
            QStringLiteral("方案“%1”有未保存的修改（自动保存于 %2），程序上次没有正常退出。\n"
                           "方案文件：%3\n"
                           "是否恢复这些修改？")
                .arg(project.SchemeName,
                     project.Time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                     project.ProjectPath);
        if (FDialogs->Ask(this, question, IUserDialogs::Question, IUserDialogs::Yes) !=
            IUserDialogs::Yes)
            continue; // kept until that project is next saved
        bool restored = false;
        Run([&] { restored = RestoreRecovery(project); });
        return restored;
    }
    return false;
}

QString TFrmMain::RecoveryTarget(const TRecoveredProject &project)
{
    if (TSchemeFiles::IsSchemeSettings(project.ProjectPath))
        return project.ProjectPath;
    // A record may name any file; only a scheme is written over, else the
    // designer chooses where the recovered work goes.
    const QString question =
        QFileInfo::exists(project.ProjectPath)
            ? QStringLiteral("恢复记录中的 %1 不是 Varneth 方案，不能在那里恢复。\n")
            : QStringLiteral("方案文件 %1 已不存在。\n");
    if (FDialogs->Ask(this,
                      question.arg(project.ProjectPath) +
                          QStringLiteral("是否把恢复的修改另存为新方案？"),
                      IUserDialogs::Question, IUserDialogs::Yes) != IUserDialogs::Yes)
        return QString();
    const QString chosen = FDialogs->SaveFile(this, QString(), FFiles.ProjectsFolder());
    if (chosen.isEmpty())
        return QString();
    const QString folder = QDir::cleanPath(chosen);
    const QString name = QFileInfo(folder).fileName();
    const QString path = folder + u'/' + name + QStringLiteral(".ini");
    if (const QString problem = TSchemeFiles::SchemeNameProblem(name); !problem.isEmpty()) {
        Tell(problem);
        return QString();
    }
    if (QFileInfo::exists(path)) {
        Tell(QStringLiteral("该方案已经存在，请使用不同的方案名称！"));
        return QString();
    }
    QDir().mkpath(folder);
    TIniFile settings(path);
    settings.WriteString(TSchemeFiles::CustomerSection, QStringLiteral("ProjectName"), name);
    return path;
}

bool TFrmMain::RestoreRecovery(const TRecoveredProject &project)
{
    const QString target = RecoveryTarget(project);
    if (target.isEmpty() || !OpenProjectFile(target, TDrawings::Empty))
        return false;
    try {
        FWiring->LoadFromBytes(project.Wiring);
        FGuard->LoadFromBytes(project.Guard);
    } catch (...) {
        // Nothing half restored: the project stays as it was saved.
        btnCloseFileClick();
        throw;
    }
    FProjectPage->SetTexts(project.Fields);
    if (target != project.ProjectPath)
        FProjectPage->EdtProjectName()->setText(FProject.SchemeName());
    // The record goes once the restored work is saved.
    FProject.SetRestoredFrom(project.FileName);
    ClearHistories();
    MarkUnrecordedChange();
    return true;
}

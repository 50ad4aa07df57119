#include "WiringMain.h"

#include "GraphControl.h"
#include "GraphHistory.h"
#include "GraphObject.h"
#include "IniFile.h"
#include "ProjectPage.h"
#include "SafeFile.h"
#include "TextCodePage.h"
#include "WiringCustomer.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>

// The design project: creating, opening, saving, saving under another
// name and closing it, and its floor plan.

namespace {

const QString FloorPlanMessage =
    QStringLiteral("请重新选择户型图，户型图必须存放在程序主目录的 background 子目录下！");

} // namespace

bool TFrmMain::LoadFloorPlanPicture(const QString &path, TPicture &picture)
{
    try {
        picture.LoadFromFile(path);
    } catch (const std::exception &error) {
        Tell(QStringLiteral("户型图 %1 无法读取：\n%2")
                 .arg(path, QString::fromStdString(error.what())),
             IUserDialogs::Error);
        return false;
    }
    return true;
}

void TFrmMain::ShowFloorPlan(TGraphControl *graph, const TPicture &picture, const QString &path)
{
    graph->SetBackground(picture);
    graph->SetBackgroundPath(path.isEmpty() ? QString() : QFileInfo(path).fileName());
    // The control leaves its scroll extents for the next change; a floor
    // plan larger than the view must be scrollable at once.
    graph->UpdateScrollRanges();
    graph->viewport()->update();
}

void TFrmMain::ShowProjectFields(const QString &floorPlan)
{
    FProjectPage->Show(TSchemeFiles::ReadScheme(*FProject.Settings()), floorPlan);
}

// --- Create ---

QString TFrmMain::CreationProblem(const QString &name, const QString &floorPlan,
                                  bool ignoreCase) const
{
    if (name.isEmpty())
        return QStringLiteral("方案名称不允许为空！");
    if (const QString problem = TSchemeFiles::SchemeNameProblem(name); !problem.isEmpty())
        return problem;
    if (floorPlan.isEmpty())
        return QStringLiteral("请设置户型图！");
    if (!QFileInfo(floorPlan).isFile()) // a folder is no floor plan
        return QStringLiteral("户型图文件不存在，请重新设置！");
    if (!FFiles.FloorPlanAccepted(floorPlan, ignoreCase))
        return FloorPlanMessage;
    if (QFileInfo::exists(FFiles.ProjectPathOf(name)))
        return QStringLiteral("该方案已经存在，请使用不同的方案名称！");
    return QString();
}

void TFrmMain::btnCreateFileClick()
{
    FActiveGraph = FWiring;
    FPages->setCurrentIndex(1);
    const QString name = FProjectPage->EdtProjectName()->text();
    if (const QString problem =
            CreationProblem(name, FProjectPage->EdtBackgroundPath()->text(), true);
        !problem.isEmpty())
        return Tell(problem);
    const QString path = FFiles.ProjectPathOf(name);

    if (!ProjectTextsFit())
        return;
    QDir projects(FFiles.ProjectsFolder());
    projects.mkdir(name);
    FProject.Choose(path);
    if (!actFileSaveExecute()) {
        // Nothing is opened half way, and no empty folder stays behind; the
        // drawing had no floor plan before, as no project was open.
        FProject.Forget();
        projects.rmdir(name);
        ShowFloorPlan(FWiring, TPicture(), QString());
        return;
    }
    FWiring->viewport()->update();
    SetProjectOpen(true);
    ClearHistories();
    SetModified(false);
}

void TFrmMain::actFileCreateExecute()
{
    if (FrmCustomer().exec() != QDialog::Accepted)
        return;
    FProject.Choose(FrmCustomer().CreatedPath());
    // The dialog loaded the floor plan before writing its name.
    QString floorPlan = FFiles.FloorPlanOf(TSchemeFiles::RecordedFloorPlan(*FProject.Settings()));
    TPicture picture;
    if (!floorPlan.isEmpty() && !LoadFloorPlanPicture(floorPlan, picture))
        floorPlan.clear();
    ShowFloorPlan(FWiring, picture, floorPlan);
    ShowProjectFields(floorPlan);
    SetProjectOpen(true);
    ClearHistories();
    MarkUnrecordedChange(); // its drawings are not on disk yet
}

// --- Open ---

void TFrmMain::actFileOpenExecute()
{
    const QString fileName =
        FDialogs->OpenFile(this, QStringLiteral("Wiring Project (*.ini)"), FFiles.ProjectsFolder());
    if (!fileName.isEmpty())
        OpenProjectFile(fileName);
}

bool TFrmMain::OpenProjectFile(const QString &fileName, TDrawings drawings)
{
    // A scheme open in another program is not opened again: the later save
    // would throw away the other's changes.
    QString lockProblem;
    auto lock = FProject.TakeLockFor(fileName, &lockProblem);
    if (!lockProblem.isEmpty()) {
        Tell(lockProblem, IUserDialogs::Warning);
        return false;
    }
    std::unique_ptr<TIniFile> settings;
    try {
        settings = std::make_unique<TIniFile>(fileName);
    } catch (const std::exception &error) {
        Tell(QStringLiteral("无法打开方案 %1：\n%2")
                 .arg(fileName, QString::fromStdString(error.what())),
             IUserDialogs::Error);
        return false;
    }
    const QString recorded = TSchemeFiles::RecordedFloorPlan(*settings);
    QString floorPlan = FFiles.FloorPlanOf(recorded);
    QString reading; // the file being read, named when it fails
    QString floorPlanProblem;
    TPicture picture;
    try {
        const auto load = [&](TGraphControl *graph, const QString &extension) {
            reading = TSchemeFiles::ChangeFileExt(fileName, extension);
            if (drawings == TDrawings::FromFiles)
                graph->LoadFromFile(reading);
            else
                graph->Clear();
        };
        load(FWiring, QStringLiteral(".wir"));
        if (!recorded.isEmpty() && floorPlan.isEmpty())
            floorPlanProblem = QStringLiteral("户型图文件 %1 不存在，方案已不带户型图打开，"
                                              "请重新选择户型图。")
                                   .arg(FFiles.FloorPlanFolder() + recorded);
        try {
            if (!floorPlan.isEmpty())
                picture.LoadFromFile(floorPlan);
        } catch (const std::exception &error) {
            // A floor plan that does not load must not lock the project out.
            floorPlanProblem = QStringLiteral("户型图 %1 无法读取，方案已不带户型图打开，"
                                              "请重新选择户型图：\n%2")
                                   .arg(floorPlan, QString::fromStdString(error.what()));
            floorPlan.clear();
            picture.Clear();
        }
        load(FGuard, QStringLiteral(".gua"));
    } catch (const std::exception &error) {
        // The window stays usable and without an open project.
        FWiring->Clear();
        FGuard->Clear();
        Tell(QStringLiteral("无法打开方案 %1：\n%2：%3")
                 .arg(fileName, reading, QString::fromStdString(error.what())),
             IUserDialogs::Error);
        return false;
    }
    // Each drawing shows this project's floor plan or none, never the one
    // of the project before; the recorded name is what the next save
    // compares with.
    ShowFloorPlan(FWiring, picture, floorPlan);
    ShowFloorPlan(FGuard, TPicture(), QString());
    const QStringList notes = settings->Notes();
    FProject.Choose(std::move(settings), std::move(lock));
    ShowProjectFields(floorPlan);
    SetProjectOpen(true);
    ClearHistories();
    SetModified(false);
    if (!floorPlanProblem.isEmpty())
        Tell(floorPlanProblem, IUserDialogs::Warning);
    if (!notes.isEmpty())
        Tell(notes.join(u'\n'), IUserDialogs::Information);
    return true;
}

bool TFrmMain::TextsFit(const TLabelledTexts &fields)
{
    TCodePage936 codePage;
    for (const auto &[label, text] : fields) {
        if (const QString unheld = codePage.Unheld(text); !unheld.isEmpty()) {
            Tell(TCodePage936::Message(label, unheld), IUserDialogs::Warning);
            return false;
        }
        // The settings file gives back no more; refused here, never cut.
        if (text.size() > TIniFile::MaxValueLength) {
            Tell(QStringLiteral("“%1”的内容有 %2 个字符，超过了上限 %3 个字符，请缩短后再试。")
                     .arg(label)
                     .arg(text.size())
                     .arg(TIniFile::MaxValueLength),
                 IUserDialogs::Warning);
            return false;
        }
    }
    return true;
}

bool TFrmMain::ProjectTextsFit()
{
    const TLabelledTexts texts = FProjectPage->LabelledTexts();
    if (!TextsFit(texts))
        return false;
    // The texts of both drawings go into their files as 8-bit text too.
    TCodePage936 codePage;
    for (TGraphControl *graph : {FWiring, FGuard}) {
        for (TGraphObject *object : graph->Objects().Snapshot()) {
            const QString unheld = codePage.Unheld(object->Text());
            if (unheld.isEmpty())
                continue;
            const QString drawing = graph == FWiring ? QStringLiteral("电气线路设计图")
                                                     : QStringLiteral("配电箱线路图");
            Tell(TCodePage936::Message(
                     drawing + QStringLiteral("中的文字“") + object->Text() + u'”', unheld),
                 IUserDialogs::Warning);
            return false;
        }
    }
    return true;
}

QString TFrmMain::CreateFromDialog(TFrmCustomer &dialog)
{
    // The checks of the page-0 creation; the floor-plan rule is exact here.
    const QString name = dialog.EdtProjectName->text();
    const QString floorPlan = dialog.EdtBackgroundPath->text();
    if (const QString problem = CreationProblem(name, floorPlan, false); !problem.isEmpty()) {
        Tell(problem);
        return QString();
    }
    const std::pair<const char *, QString> keys[] = {
        {"ProjectName", name},
        {"CustomerName", dialog.EdtCustomerName->text()},
        {"CustomerPhone", dialog.EdtCustomerPhone->text()},
        {"CustomerAddress", dialog.EdtCustomerAddress->text()},
        {"CustomerEmail", dialog.EdtCustomerEmail->text()},
        {"DesignerCompany", dialog.EdtDesignerCompany->text()},
        {"DesignerName", dialog.EdtDesignerName->text()},
        {"BackgroundPath", QFileInfo(floorPlan).fileName()},
        {"ProjectComment", dialog.EdtProjectComment->toPlainText()},
    };
    const QString labels[] = {
        QStringLiteral("方案名称"),   QStringLiteral("客户姓名"),   QStringLiteral("客户电话"),
        QStringLiteral("客户地址"),   QStringLiteral("客户EMail"),  QStringLiteral("设计师公司"),
        QStringLiteral("设计师姓名"), QStringLiteral("浏览户型图"), QStringLiteral("备注")};
    TLabelledTexts texts;
    for (size_t i = 0; i < std::size(keys); ++i)
        texts.emplace_back(labels[i], keys[i].second);
    TPicture picture;
    if (!TextsFit(texts) || !LoadFloorPlanPicture(floorPlan, picture))
        return QString();
    const QString path = FFiles.ProjectPathOf(name);
    QDir projects(FFiles.ProjectsFolder());
    projects.mkdir(name);
    try {
        TIniFile settings(path);
        for (const auto &[key, value] : keys)
            settings.WriteString(TSchemeFiles::CustomerSection, QLatin1String(key), value);
    } catch (...) {
        QFile::remove(path);
        projects.rmdir(name);
        throw;
    }
    return path;
}

// --- Save ---

bool TFrmMain::actFileSaveExecute()
{
    const QString floorPlan = FProjectPage->EdtBackgroundPath()->text();
    if (!FFiles.FloorPlanAccepted(floorPlan, true)) {
        Tell(FloorPlanMessage);
        return false;
    }
    if (!ProjectTextsFit())
        return false;
    // A new floor plan is loaded before anything is written: one that does
    // not load must not reach the settings file.
    const QString floorPlanName = QFileInfo(floorPlan).fileName();
    if (FWiring->BackgroundPath() != floorPlanName) {
        TPicture picture;
        if (!LoadFloorPlanPicture(floorPlan, picture))
            return false;
        ShowFloorPlan(FWiring, picture, floorPlan);
    }
    if (const QStringList changed = FProject.ChangedOnDisk();
        !changed.isEmpty() &&
        FDialogs->Ask(this,
                      QStringLiteral("方案打开以后，下列文件已被其他程序修改：\n%1\n"
                                     "保存会覆盖这些修改。是否仍要保存？")
                          .arg(changed.join(u'\n')),
                      IUserDialogs::Warning, IUserDialogs::No) != IUserDialogs::Yes)
        return false;
    QString problem;
    try {
        TIniFile &settings = *FProject.Settings();
        const QString &path = FProject.Path();
        // The settings go to disk with the drawings, as one unit.
        const TIniFile::TDeferredWrites unit(settings);
        settings.WriteString(TSchemeFiles::ProjectSection, QStringLiteral("WiringPath"),
                             TSchemeFiles::ChangeFileExt(path, QStringLiteral(".wir")));
        settings.WriteString(TSchemeFiles::ProjectSection, QStringLiteral("GuardPath"),
                             TSchemeFiles::ChangeFileExt(path, QStringLiteral(".gua")));
        // The floor plan's key is written even when the drawing already shows
        // it: the settings file may name another one, or none at all in a
        // project just made.
        TSchemeFiles::WriteScheme(settings, FProjectPage->Scheme(), floorPlanName);
        problem = FProject.SaveFiles(FWiring->SaveToBytes(), FGuard->SaveToBytes());
    } catch (const std::exception &error) {
        problem = QString::fromStdString(error.what());
    }
    if (!problem.isEmpty()) {
        // Nothing is replaced unless all three files were written; the
        // message names the one that failed, and the project stays modified.
        Tell(QStringLiteral("保存失败，方案没有保存：\n%1").arg(problem), IUserDialogs::Error);
        return false;
    }
    FWiring->SetGraphModified(false);
    FGuard->SetGraphModified(false);
    SetModified(false);
    DiscardRecovery();
    return true;
}

bool TFrmMain::OfferSave()
{
    if (!Modified())
        return true;
    if (FDialogs->Ask(this, QStringLiteral("该文件尚未保存，你是否要保存该文件？"),
                      IUserDialogs::Warning, IUserDialogs::Yes) != IUserDialogs::Yes)
        return true; // the designer chose to drop the changes
    return actFileSaveExecute();
}

// --- Close and save as ---

void TFrmMain::btnCloseFileClick()
{
    if (!OfferSave())
        return; // the save did not happen: the project stays open
    DiscardRecovery();
    SetModified(false);
    SetProjectOpen(false);
    ResetProject();
}

bool TFrmMain::CopyProjectFile(const QString &from, const QString &to)
{
    if (QFileInfo(from).absoluteFilePath() == QFileInfo(to).absoluteFilePath())
        return true;
    // Read whole and written whole: a failed copy leaves no half file.
    QString problem;
    const std::optional<QByteArray> bytes = SafeFile::Read(from, SafeFile::DrawingLimit, &problem);
    if (bytes && SafeFile::Write(to, *bytes, &problem))
        return true;
    Tell(QStringLiteral("另存为失败：无法将 %1 复制到 %2：%3。").arg(from, to, problem),
         IUserDialogs::Error);
    return false;
}

void TFrmMain::actFileSaveAsExecute()
{
    if (!OfferSave())
        return;
    const QString chosen = FDialogs->SaveFile(this, QString(), FFiles.ProjectsFolder());
    if (chosen.isEmpty())
        return;
    const QString folder = QDir::cleanPath(chosen);
    const QString base = folder + u'/' + QFileInfo(folder).fileName();
    QDir().mkdir(folder);
    for (const QString &extension :
         {QStringLiteral(".ini"), QStringLiteral(".wir"), QStringLiteral(".gua")})
        if (!CopyProjectFile(TSchemeFiles::ChangeFileExt(ProjectPath(), extension),
                             base + extension))
            return; // the current project stays open
    DiscardRecovery();
    SetModified(false);
    SetProjectOpen(false);
    ResetProject();
    OpenProjectFile(base + QStringLiteral(".ini"));
}

// --- Floor plan ---

void TFrmMain::SpeedButton4Click()
{
    // An empty field starts where floor plans must lie, as the creation
    // dialog does.
    const QString field = FProjectPage->EdtBackgroundPath()->text();
    const QString chosen =
        FDialogs->OpenPicture(this, field.isEmpty() ? FFiles.FloorPlanFolder() : field);
    if (!chosen.isEmpty())
        FProjectPage->EdtBackgroundPath()->setText(chosen);
}

void TFrmMain::actEditImportExecute()
{
    if (!FActiveGraph)
        return;
    const QString chosen = FDialogs->OpenPicture(this, FFiles.FloorPlanFolder());
    if (chosen.isEmpty())
        return;
    if (!FFiles.FloorPlanAccepted(chosen, true))
        return Tell(FloorPlanMessage);
    // Loaded before anything changes: a picture that does not load leaves
    // the field, the drawing and the settings file as they were.
    TPicture picture;
    if (!LoadFloorPlanPicture(chosen, picture))
        return;
    const QString name = QFileInfo(chosen).fileName();
    if (const QString unheld = TCodePage936().Unheld(name); !unheld.isEmpty())
        return Tell(TCodePage936::Message(QStringLiteral("浏览户型图"), unheld),
                    IUserDialogs::Warning);
    {
        const TGraphHistoryStep step(HistoryOf(FActiveGraph), QStringLiteral("导入户型图"),
                                     TGraphEditScope::Settings);
        FProject.Settings()->WriteString(TSchemeFiles::CustomerSection, TSchemeFiles::FloorPlanKey,
                                         name);
        const QSignalBlocker recorded(
            FProjectPage->EdtBackgroundPath()); // the step keeps the field
        FProjectPage->EdtBackgroundPath()->setText(chosen);
        ShowFloorPlan(FActiveGraph, picture, chosen);
    }
    SetModified(true);
}

void TFrmMain::actEditReImportExecute()
{
    if (!FActiveGraph)
        return;
    const QString value =
        FProject.Settings()->ReadString(TSchemeFiles::CustomerSection, TSchemeFiles::FloorPlanKey);
    if (value.isEmpty())
        return actEditImportExecute();
    const QString path = FFiles.FloorPlanOf(value);
    if (path.isEmpty())
        return Tell(QStringLiteral("该文件不存在，请重新选择户型图，户型图必须存放在程序主目录的 "
                                   "background 子目录下！"));
    TPicture picture;
    if (!LoadFloorPlanPicture(path, picture))
        return;
    {
        const TGraphHistoryStep step(HistoryOf(FActiveGraph), QStringLiteral("重新导入户型图"),
                                     TGraphEditScope::Settings);
        ShowFloorPlan(FActiveGraph, picture, path);
    }
    SetModified(true);
}

void TFrmMain::actDisplayBaseExecute()
{
    if (FActiveGraph)
        FActiveGraph->SetShowBackground(Action(QStringLiteral("actDisplayBase"))->isChecked());
}

/*
 * Builds the main window's pages, drawings and commands, and keeps the open project's state in
 * step with them. The constructor runs a fixed chain. The pages come first because the later steps
 * use the widgets they make. FormCreate comes last and leaves an empty, closed project. Every
 * command goes through Run, which turns a std::exception into an error box, so a failing command
 * leaves the window running. The library, configuration list and dialogs are made on first use.
 * Changing tabs picks the drawing that commands act on, and rebuilds the list or preview when
 * their tab appears.
 */
#include "WiringMain.h"

#include "ConfigList.h"
#include "ConfigListView.h"
#include "ConfigPage.h"
#include "DesignerMessages.h"
#include "DrawingPage.h"
#include "GraphControl.h"
#include "GraphHistory.h"
#include "NavBar.h"
#include "PreviewPage.h"
#include "ProjectPage.h"
#include "ReportPreview.h"
#include "ViewHint.h"
#include "WiringAbout.h"
#include "WiringCustomer.h"
#include "WiringSetProjectName.h"
#include "WorkspaceGraph.h"
#include "iconstore.h"
#include <QPrinter>

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

QString TFrmMain::HomePage()
{
    return QStringLiteral("https://varneth.example/");
}

// Delegates to the folder constructor, with the folders made from the one path.
TFrmMain::TFrmMain(const QString &appPath, IUserDialogs *dialogs, QWidget *parent)
    : TFrmMain(TAppFolders::Same(appPath), dialogs, parent)
{
}

TFrmMain::TFrmMain(const TAppFolders &folders, IUserDialogs *dialogs, QWidget *parent)
    : QMainWindow(parent), FFiles(folders), FDialogs(dialogs), FCommands(*this)
{
    // With no dialogs given, the window owns a desktop implementation. From here on FDialogs is
    // never null, and ShowError, Tell and closeEvent call through it unchecked.
    if (!FDialogs) {
        FOwnDialogs = std::make_unique<TDesktopDialogs>();
        FDialogs = FOwnDialogs.get();
    }
    setObjectName(QStringLiteral("FrmMain"));
    // The order matters: SetUpDiagrams uses FWiring and FGuard, and ConnectCommands uses
    // FProjectPage's buttons, all made here. FCommands already exists from the initializer, so
    // BuildPages can look up actions.
    BuildPages();
    SetUpDiagrams();
    ConnectCommands();
    ConnectDiagramEvents();
    ConnectEditingCommands();
    ConnectHints();
    SetUpDesktop();
    SetUpHistory();
    SetUpRecovery();
    FormCreate();
}

TFrmMain::~TFrmMain() = default;

// --- Start-up ---

void TFrmMain::FormCreate()
{
    setWindowTitle(IUserDialogs::ApplicationTitle() + QStringLiteral(" V1.0"));
    FPages->setCurrentIndex(0);
    // -1 means no palette item has been pressed yet.
    FPaletteTag = -1;
    FDropPending = false;
    FActiveGraph = FWiring;
    // Closing first disables pages 1 to 4 and the project commands. It also makes SetModified
    // ignore the drawing changes that ResetProject's clearing may raise.
    SetProjectOpen(false);
    ResetProject();
}

TIconstore *TFrmMain::Library()
{
    // FConfigItems doubles as the "already tried" mark. It is made even when reading fails, so a
    // later call returns null without retrying or reporting again.
    if (FConfigItems) // read already, or tried
        return FIconStore.get();
    try {
        FIconStore = std::make_unique<TIconstore>(AppPath() + QStringLiteral("iconstore.xml"));
    } catch (const std::exception &error) {
        // Reported once; the window still works on drawings, without a library.
        ShowError(QString::fromStdString(error.what()));
    }
    // When reading failed, the list is made with a null library.
    FConfigItems = std::make_unique<TConfigList>(FIconStore.get(), AppPath());
    return FIconStore.get();
}

TConfigList &TFrmMain::Configuration()
{
    // Ensures FConfigItems exists before it is dereferenced.
    Library();
    return *FConfigItems;
}

TFrmCustomer &TFrmMain::FrmCustomer()
{
    // The dialog is made once, parented to the window. Its create callback runs inside Run, so if
    // CreateFromDialog throws, the error is shown and an empty string is returned, which counts as
    // a failed creation.
    if (!FCustomerDialog)
        FCustomerDialog = new TFrmCustomer(
            this,
            [this](TFrmCustomer &dialog) {
                QString created;
                // created is captured by reference and stays empty when the command throws.
                Run([&] { created = CreateFromDialog(dialog); });
                return created;
            },
            [this](const QString &start) { return FDialogs->OpenPicture(this, start); },
            FFiles.FloorPlanFolder());
    return *FCustomerDialog;
}

TFrmAbout &TFrmMain::FrmAbout()
{
    if (!FAboutDialog)
        FAboutDialog = new TFrmAbout(this);
    return *FAboutDialog;
}

TFrmHelp &TFrmMain::FrmHelp()
{
    if (!FHelpWindow)
        FHelpWindow = new TFrmHelp(this);
    return *FHelpWindow;
}

TFrmSetProjectName &TFrmMain::FrmSetProjectName()
{
    if (!FSchemeNameDialog)
        FSchemeNameDialog = new TFrmSetProjectName(this);
    return *FSchemeNameDialog;
}

void TFrmMain::SetUpDiagrams()
{
    // These grid, node-size and zoom settings apply only to the wiring drawing. The
    // distribution-box drawing keeps its defaults.
    FWiring->SetGridSize(10);
    FWiring->SetShowGrid(false);
    FWiring->SetMinNodeSize(20);
    FWiring->SetZoomMin(20);
    FWiring->SetZoomMax(500);
    FWiring->SetZoomStep(10);
    FWiring->HorzScrollBar().SetTracking(true);
    FWiring->VertScrollBar().SetTracking(true);
    // Both drawings share the two popup menus. Any change marks the project modified, but
    // SetModified returns early while no project is open.
    for (TGraphControl *graph : {FWiring, FGuard}) {
        graph->SetObjectPopupMenu(pmObj());
        graph->SetPopupMenu(pmBase());
        graph->OnGraphChange = [this](TGraphControl *) { SetModified(true); };
    }
}

void TFrmMain::BuildPages()
{
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("PageControl"));
    FPages->setFont(TFont::WindowFont(13));
    FWiring = new TWorkspaceGraph;
    FWiring->setObjectName(QStringLiteral("gcWiring"));
    FGuard = new TWorkspaceGraph;
    FGuard->setObjectName(QStringLiteral("gcGuard"));
    FWiringPalette = new TNavBar;
    FWiringPalette->setObjectName(QStringLiteral("navBarWiring"));
    FGuardPalette = new TNavBar;
    FGuardPalette->setObjectName(QStringLiteral("navBarGuard"));

    FProjectPage = new TProjectPage;
    // On a small screen the form scrolls rather than making the window
    // larger than the screen.
    auto *projectScroll = new QScrollArea;
    projectScroll->setWidgetResizable(true);
    projectScroll->setFrameShape(QFrame::NoFrame);
    projectScroll->setWidget(FProjectPage);
    // The tab order fixes the indices: 0 project, 1 wiring, 2 distribution box, 3 configuration
    // list, 4 preview. GraphOfShownPage, PageShown and SetProjectOpen rely on these numbers.
    FPages->addTab(projectScroll, QStringLiteral("方案配置"));
    // Edits to the page-0 fields are recorded in no drawing history, so they are marked
    // separately.
    connect(FProjectPage, &TProjectPage::Edited, this, [this] { MarkUnrecordedChange(); });
    FPages->addTab(new TDrawingPage(FWiringPalette, FWiring), QStringLiteral("电气线路设计图"));
    FPages->addTab(new TDrawingPage(FGuardPalette, FGuard), QStringLiteral("配电箱线路图"));
    FConfigPage = new TConfigPage(Action(QStringLiteral("actFileExportConfig")));
    FPages->addTab(FConfigPage, QStringLiteral("配置单"));
    FPreviewPage =
        new TPreviewPage([this](int page) { Run([this, page] { RenderPreviewPage(page); }); });
    FPages->addTab(FPreviewPage, QStringLiteral("输出预览"));

    connect(FPages, &QTabWidget::currentChanged, this, [this](int index) { PageShown(index); });
    setCentralWidget(FPages);
}

TConfigListView *TFrmMain::ConfigListView()
{
    return FConfigPage->View();
}

TReportPreview *TFrmMain::Preview()
{
    return FPreviewPage->Preview();
}

TGraphControl *TFrmMain::GraphOfShownPage() const
{
    // For example, index 3 (the configuration list) yields null.
    switch (FPages->currentIndex()) {
    case 1:
        return FWiring;
    case 2:
        return FGuard;
    default:
        return nullptr;
    }
}

void TFrmMain::PageShown(int index)
{
    // TabSheet1Show and TabSheet2Show; the other pages keep the drawing
    // shown last as the one that commands act on.
    if (TGraphControl *graph = GraphOfShownPage()) {
        // Only the drawing tabs change FActiveGraph. Moving from the distribution-box tab to the
        // list keeps FGuard active.
        FActiveGraph = graph;
        MakePalettes(); // the page's palette is about to be seen
    }
    // The details describe a symbol of the page just left.
    CloseHint();
    EnableSaveAsScheme();
    UpdateStatus();
    UpdateUndoActions();
    // The list and the preview are rebuilt every time their tab is shown, so they reflect the
    // drawings as they stand.
    if (index == 3)
        Run([this] { TabSheet3Show(); });
    else if (index == 4)
        Run([this] { TabSheet4Show(); });
}

// --- Commands ---

void TFrmMain::ConnectCommands()
{
    // Wraps each handler in Run, so a command's error becomes a message box.
    const auto on = [this](const char *name, std::function<void()> command) {
        connect(Action(QLatin1String(name)), &QAction::triggered, this,
                [this, command] { Run(command); });
    };
    on("actFileCreate", [this] { actFileCreateExecute(); });
    on("actFileOpen", [this] { actFileOpenExecute(); });
    on("actFileSave", [this] { actFileSaveExecute(); });
    on("actFileSaveAs", [this] { actFileSaveAsExecute(); });
    on("actFileQuit", [this] { actFileQuitExecute(); });
    on("actFileExportConfig", [this] { actFileExportConfigExecute(); });
    on("actFileExportPdf", [this] { actFileExportPdfExecute(); });
    on("actFileExport", [this] { actFileExportExecute(); });
    on("actFilePrint", [this] { actFilePrintExecute(); });
    on("actFilePrintSet", [this] { actFilePrintSetExecute(); });
    on("actEditImport", [this] { actEditImportExecute(); });
    on("actEditReImport", [this] { actEditReImportExecute(); });
    on("actDisplayBase", [this] {
        if (!FActiveGraph) // no drawing to show it on: the tick stays as it was
            return RevertCheck(Action(QStringLiteral("actDisplayBase")));
        actDisplayBaseExecute();
    });
    on("actSetBase", [this] { actSetBaseExecute(); });
    on("actSetProp", [this] { actSetPropExecute(); });
    on("actSaveAsProject", [this] { actSaveAsProjectExecute(); });
    on("actAboutMe", [this] { FrmAbout().exec(); });
    on("actAboutHelp", [this] { FrmHelp().show(); });
    on("actAboutWebsite", [] { QDesktopServices::openUrl(QUrl(HomePage())); });
    const TProjectPage &page = *FProjectPage;
    connect(page.btnCreateFile(), &QPushButton::clicked, this,
            [this] { Run([this] { btnCreateFileClick(); }); });
    connect(page.btnCloseFile(), &QPushButton::clicked, this,
            [this] { Run([this] { btnCloseFileClick(); }); });
    // The open and save buttons trigger the actions themselves, so they run the same handler as
    // the menu commands.
    connect(page.btnOpenFile(), &QPushButton::clicked, Action(QStringLiteral("actFileOpen")),
            &QAction::trigger);
    connect(page.btnSaveFile(), &QPushButton::clicked, Action(QStringLiteral("actFileSave")),
            &QAction::trigger);
    connect(page.SpeedButton4(), &QToolButton::clicked, this,
            [this] { Run([this] { SpeedButton4Click(); }); });
}

void TFrmMain::Run(const std::function<void()> &command)
{
    // Only std::exception is caught; anything else still propagates.
    try {
        command();
    } catch (const std::exception &error) {
        ShowError(QString::fromStdString(error.what()));
    }
}

void TFrmMain::ShowError(const QString &message)
{
    // The message is passed through DesignerMessages::InChinese before it is shown.
    FDialogs->Tell(this, DesignerMessages::InChinese(message), IUserDialogs::Error);
}

void TFrmMain::Tell(const QString &text, IUserDialogs::TIcon icon)
{
    FDialogs->Tell(this, DesignerMessages::InChinese(text), icon);
}

// --- Working state ---

void TFrmMain::EnableSaveAsScheme()
{
    // The command needs an open project with FGuard active. Because tabs 0, 3 and 4 keep the last
    // drawing, it stays enabled on the list tab after leaving the distribution-box tab.
    Action(QStringLiteral("actSaveAsProject"))
        ->setEnabled(ProjectOpen() && FActiveGraph && FActiveGraph == FGuard);
}

void TFrmMain::SetProjectOpen(bool value)
{
    FProject.SetOpen(value);
    FProjectPage->EnableForProject(value);
    FCommands.EnableForProject(value);
    EnableSaveAsScheme();
    // Page 0 stays usable so a project can be created or opened while none is open.
    for (int page = 1; page <= 4; ++page)
        FPages->widget(page)->setEnabled(value);
    UpdateStatus();
    UpdateUndoActions();
}

void TFrmMain::SetModified(bool value)
{
    // With no project open the mark is never set or cleared.
    if (!ProjectOpen())
        return;
    if (!value) {
        // The project as it stands is saved (or its changes are dropped).
        FUnrecordedChanges = false;
        // The histories take the current state as the saved one.
        for (const auto &history : FHistories)
            history->SetClean();
    }
    FProject.SetModified(value);
    // Saving is offered only while something is unsaved.
    Action(QStringLiteral("actFileSave"))->setEnabled(value);
    FProjectPage->btnSaveFile()->setEnabled(value); // the button follows its command
    UpdateStatus();
}

void TFrmMain::RevertCheck(QAction *action)
{
    // The blocker stops the corrective toggle from emitting signals and running the command a
    // second time.
    const QSignalBlocker quiet(action);
    action->setChecked(!action->isChecked());
}

void TFrmMain::ResetProject()
{
    // Commands act on the drawing shown, if any, and never on none while a
    // drawing page is on screen.
    FActiveGraph = GraphOfShownPage();
    EnableSaveAsScheme();
    CloseHint();
    FProject.Forget();
    FConfigPage->Clear();
    ClearPreview();
    FProjectPage->Clear();
    FWiring->Clear();
    FGuard->Clear();
    // The next project must not show this one's floor plan.
    for (TGraphControl *graph : {FWiring, FGuard})
        ShowFloorPlan(graph, TPicture(), QString());
    // The histories restart, so undo cannot step back into the previous project.
    ClearHistories();
    UpdateStatus();
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    // The default answer is No, and any answer but Yes keeps the window open.
    if (Modified() &&
        FDialogs->Ask(this, QStringLiteral("文件已被修改，是否要直接退出而不保存文件？"),
                      IUserDialogs::Information, IUserDialogs::No) != IUserDialogs::Yes) {
        event->ignore();
        return;
    }
    DiscardRecovery(); // a clean close
    event->accept();
}

void TFrmMain::actFileQuitExecute()
{
    // Goes through closeEvent, so quitting gets the same unsaved-changes question as closing the
    // window.
    close();
}

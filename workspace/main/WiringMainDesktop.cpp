// The desktop conventions of the main window: standard shortcuts, the
// status bar, panning and fitting the drawing to the window.
#include "WiringMain.h"

#include "ProjectPage.h"
#include "WorkspaceGraph.h"
#include "WorkspaceStatusBar.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>

namespace {

TWorkspaceGraph *WorkspaceGraph(TGraphControl *graph)
{
    return static_cast<TWorkspaceGraph *>(graph);
}

} // namespace

void TFrmMain::SetUpDesktop()
{
    connect(Action(QStringLiteral("actDisplayFit")), &QAction::triggered, this, [this] {
        Run([this] {
            if (FActiveGraph)
                WorkspaceGraph(FActiveGraph)->ZoomToFit();
        });
    });
    FStatusBar = new TWorkspaceStatusBar(this);
    setStatusBar(FStatusBar);
    for (TGraphControl *graph : {FWiring, FGuard})
        WorkspaceGraph(graph)->OnZoomChange = [this](TGraphControl *) { UpdateStatus(); };
    for (TGraphControl *graph : {FWiring, FGuard})
        WorkspaceGraph(graph)->OnEditKey = [this](const QString &command) {
            Action(command)->trigger();
        };
    // Connected after the zoom commands themselves, so the new zoom is shown.
    for (const char *name : {"actDisplayZoonIn", "actDisplayZoomOut", "actDisplayZoom"})
        connect(Action(QLatin1String(name)), &QAction::triggered, this, [this] {
            if (FActiveGraph)
                WorkspaceGraph(FActiveGraph)->CheckZoom();
        });
    // The scheme's name is shown as typed.
    connect(FProjectPage->EdtProjectName(), &QLineEdit::textChanged, this,
            [this] { UpdateStatus(); });
}

void TFrmMain::UpdateStatus()
{
    if (!FStatusBar)
        return;
    QString name;
    if (ProjectOpen()) {
        name = FProjectPage->EdtProjectName()->text().trimmed();
        if (name.isEmpty())
            name = FProject.SchemeName();
    }
    FStatusBar->ShowScheme(name, ProjectOpen() && Modified());
    // The title names the scheme and marks unsaved changes, as desktop programs do.
    const QString program = IUserDialogs::ApplicationTitle() + QStringLiteral(" V1.0");
    setWindowTitle(name.isEmpty() ? program : name + QStringLiteral("[*] — ") + program);
    setWindowModified(ProjectOpen() && Modified());
    // The grid's tick shows the grid of the drawing the commands act on.
    if (FActiveGraph) {
        QAction *grid = Action(QStringLiteral("actDisplayGrid"));
        const QSignalBlocker quiet(grid);
        grid->setChecked(FActiveGraph->ShowGrid());
    }
    FStatusBar->ShowZoom(ProjectOpen() && FActiveGraph ? FActiveGraph->Zoom() : 0);
}

void TFrmMain::SetPanTool(bool on)
{
    WorkspaceGraph(FWiring)->SetPanWithLeft(on);
}

// Undo and redo: each drawing keeps its own history, the commands act on
// the current drawing, and the unsaved mark follows the histories, so that
// taking every step back to the saved drawing leaves nothing to save.
#include "WiringMain.h"

#include "GraphControl.h"
#include "GraphHistory.h"
#include "IniFile.h"
#include "ProjectPage.h"

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Captions of the undo and redo commands; the next step's name is appended when there is one.
const QString UndoCaption = QStringLiteral("撤销");
const QString RedoCaption = QStringLiteral("重做");

QString Captioned(const QString &caption, const QString &step)
{
    // With step 放置 the undo command reads 撤销 放置; with no step it reads just 撤销.
    return step.isEmpty() ? caption : caption + u' ' + step;
}

} // namespace

void TFrmMain::SetUpHistory()
{
    for (TGraphControl *graph : {FWiring, FGuard}) {
        // One history per drawing, wiring first; HistoryOf finds each one by its graph.
        auto history = std::make_unique<TGraphHistory>(graph);
        history->OnChange = [this] { UpdateUndoActions(); };
        // The floor-plan field and the settings key go with the floor plan.
        history->CaptureExtras = [this] {
            const TIniFile *settings = FProject.Settings();
            return QStringList{FProjectPage->EdtBackgroundPath()->text(),
                               settings ? TSchemeFiles::RecordedFloorPlan(*settings) : QString()};
        };
        history->RestoreExtras = [this](const QStringList &extras) {
            // Anything other than the two captured values is ignored.
            if (extras.size() != 2)
                return;
            // Blocked so that restoring the text fires no change signal.
            const QSignalBlocker quiet(FProjectPage->EdtBackgroundPath());
            FProjectPage->EdtBackgroundPath()->setText(extras[0]);
            if (TIniFile *settings = FProject.Settings())
                settings->WriteString(TSchemeFiles::CustomerSection, TSchemeFiles::FloorPlanKey,
                                      extras[1]);
        };
        FHistories.push_back(std::move(history));
    }

    QAction *undo = Action(QStringLiteral("actEditUndo"));
    QAction *redo = Action(QStringLiteral("actEditRedo"));
    // Both act only on the current drawing's history.
    connect(undo, &QAction::triggered, this, [this] { Run([this] { ReplayStep(true); }); });
    connect(redo, &QAction::triggered, this, [this] { Run([this] { ReplayStep(false); }); });
    UpdateUndoActions();
}

TGraphHistory *TFrmMain::HistoryOf(const TGraphControl *graph) const
{
    for (const auto &history : FHistories)
        if (history->Graph() == graph)
            return history.get();
    return nullptr;
}

void TFrmMain::UpdateUndoActions()
{
    QAction *undo = Action(QStringLiteral("actEditUndo"));
    QAction *redo = Action(QStringLiteral("actEditRedo"));
    if (!undo || !redo)
        return; // still building the window
    // With no project open, both commands are disabled and show only their bare captions.
    const TGraphHistory *history = ProjectOpen() ? HistoryOf(FActiveGraph) : nullptr;
    const bool canUndo = history && history->CanUndo();
    const bool canRedo = history && history->CanRedo();
    undo->setEnabled(canUndo);
    redo->setEnabled(canRedo);
    undo->setText(Captioned(UndoCaption, canUndo ? history->UndoName() : QString()));
    redo->setText(Captioned(RedoCaption, canRedo ? history->RedoName() : QString()));
}

void TFrmMain::ReplayStep(bool undo)
{
    TGraphHistory *history = ProjectOpen() ? HistoryOf(FActiveGraph) : nullptr;
    if (!history)
        return;
    CloseHint();
    undo ? history->Undo() : history->Redo();
    // The lock shows in its command's tick.
    const QSignalBlocker quiet(Action(QStringLiteral("actEditLock")));
    Action(QStringLiteral("actEditLock"))->setChecked(FActiveGraph->LockNodes());
    // After the step, the unsaved mark is worked out again from all histories.
    RefreshModified();
}

void TFrmMain::ClearHistories()
{
    for (const auto &history : FHistories)
        history->Clear();
    UpdateUndoActions();
}

void TFrmMain::MarkUnrecordedChange()
{
    // This flag keeps the project modified even when every history is back to clean.
    FUnrecordedChanges = true;
    SetModified(true);
}

void TFrmMain::RefreshModified()
{
    // Saved only with no unrecorded change and every history clean, so one dirty drawing keeps the
    // mark.
    bool saved = !FUnrecordedChanges;
    for (const auto &history : FHistories)
        saved = saved && history->IsClean();
    SetModified(!saved);
}

#pragma once

#include "AppFolders.h"
#include "DesignProject.h"
#include "SchemeFiles.h"
#include "UserDialogs.h"
#include "WorkspaceCommands.h"

#include <QMainWindow>
#include <QSet>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QPrinter;
class QDragMoveEvent;
class QDropEvent;
class QImage;
class QTabWidget;
class QTimer;
class TConfigList;
class TConfigListView;
class TConfigPage;
class TFrmAbout;
class TFrmCustomer;
class TFrmHelp;
class TFrmHint;
class TFrmSetProjectName;
class TGraphControl;
class TGraphHistory;
class TGraphNode;
class TGraphObject;
class IXMLIconType;
class TIconstore;
class TNavBar;
class TNavBarItem;
class TNavImageList;
class TPicture;
class TPreviewPage;
class TProjectPage;
class TReportPreview;
class TWorkspaceStatusBar;
struct TRecoveredProject;
struct TReportInput;

// The main window: the whole workspace of a designer. It joins the parts:
// the open project (TDesignProject, without widgets), the pages (project
// fields, the two drawing pages, the configuration list, the preview) and
// the commands (TWorkspaceCommands), and it handles every command.
//
// It builds what the first page shows; the palettes of the drawing pages,
// the library and the windows only commands open are made the first time
// they are needed.
class TFrmMain : public QMainWindow {
    Q_OBJECT

public:
    // appPath is the folder of the data (library, floor plans, projects,
    // schemes); dialogs answers the message boxes and file dialogs (the
    // desktop's when none is given).
    explicit TFrmMain(const QString &appPath, IUserDialogs *dialogs = nullptr,
                      QWidget *parent = nullptr);
    // The same on data read from one folder and the designer's work kept in another.
    explicit TFrmMain(const TAppFolders &folders, IUserDialogs *dialogs = nullptr,
                      QWidget *parent = nullptr);
    ~TFrmMain() override;

    // --- Working state ---
    const QString &AppPath() const { return FFiles.Folders().Data; }  // ends in a separator
    const QString &UserPath() const { return FFiles.Folders().User; } // projects and own schemes
    const TSchemeFiles &Files() const { return FFiles; }
    TGraphControl *ActiveGraph() const { return FActiveGraph; }
    void SetActiveGraph(TGraphControl *graph) { FActiveGraph = graph; }
    // The palette item pressed last (a library index, a tool or a scheme)
    // and whether a drop of it is pending.
    int PaletteTag() const { return FPaletteTag; }
    void SetPaletteTag(int tag) { FPaletteTag = tag; }
    bool DropPending() const { return FDropPending; }
    void SetDropPending(bool pending) { FDropPending = pending; }
    // The recommended scheme pressed last.
    const QString &SchemeFileName() const { return FSchemeFileName; }
    void SetSchemeFileName(const QString &name) { FSchemeFileName = name; }
    // The symbol the details describe, and whether they are on their way.
    TGraphNode *HintNode() const { return FHintNode; }
    bool HintArmed() const { return FHintArmed; }

    TDesignProject &Project() { return FProject; }
    bool ProjectOpen() const { return FProject.IsOpen(); }
    bool Modified() const { return FProject.IsModified(); }
    const QString &ProjectPath() const { return FProject.Path(); }
    TIniFile *ProjectSettings() const { return FProject.Settings(); }

    // The symbol library as read so far (null before the first need, or
    // when it could not be read).
    TIconstore *IconStore() const { return FIconStore.get(); }
    // The symbol library, read the first time it is needed; null when it
    // could not be read (reported then, once).
    TIconstore *Library();
    // The configuration list, rebuilt whenever it is shown or printed; made
    // with the library.
    TConfigList &Configuration();

    void SetProjectOpen(bool value);
    void SetModified(bool value);
    void ResetProject();
    // Opens the project whose settings file is given, with its drawing files
    // or, for a recovery, with empty drawings the caller then fills (the
    // project may never have been saved, so its drawing files may not exist).
    // On failure the error is reported, nothing stays half open, and the
    // result is false.
    enum class TDrawings { FromFiles, Empty };
    bool OpenProjectFile(const QString &fileName, TDrawings drawings = TDrawings::FromFiles);

    // --- Parts and components (named as on the form) ---
    TGraphControl *gcWiring() const { return FWiring; }
    TGraphControl *gcGuard() const { return FGuard; }
    QTabWidget *PageControl() const { return FPages; }
    TProjectPage &ProjectPage() const { return *FProjectPage; }
    // The palettes, filled the first time either is needed.
    TNavBar *navBarWiring();
    TNavBar *navBarGuard();
    // Pictures of both palettes' items: six built-in ones, then the library's.
    TNavImageList *ImageListSmallNav();
    TConfigListView *ConfigListView();
    TReportPreview *Preview();
    QMenu *pmObj() const { return FCommands.ObjectMenu(); }
    QMenu *pmBase() const { return FCommands.DrawingMenu(); }
    // The symbol details window, made when first shown, and its timer.
    TFrmHint *FrmHint();
    QTimer *timer() const { return FHintTimer; }

    // The command of that name ("actFileSave"); null when there is none.
    QAction *Action(const QString &name) const { return FCommands.Action(name); }
    const std::map<QString, QAction *> &Actions() const { return FCommands.Actions(); }
    IUserDialogs &Dialogs() { return *FDialogs; }

    // --- Project commands ---
    void btnCreateFileClick();
    void actFileCreateExecute();
    void actFileOpenExecute();
    // The save; false when it was refused or failed.
    bool actFileSaveExecute();
    void actFileSaveAsExecute();
    void btnCloseFileClick();
    void SpeedButton4Click();
    void actEditImportExecute();
    void actEditReImportExecute();
    void actDisplayBaseExecute();
    void actFileQuitExecute();
    // Why a project of that name and floor plan cannot be created, in the
    // words the user sees; empty when it can.
    QString CreationProblem(const QString &name, const QString &floorPlan, bool ignoreCase) const;

    // --- Property dialogs ---
    void actSetBaseExecute();
    void actSetPropExecute();

    // --- Placing symbols and editing ---
    // A drop at a control point of a drawing.
    void gcWiringDragDrop(TGraphControl *target, const QPoint &controlPoint);
    // Inserts the library symbol as a drop of the current palette item makes it.
    TGraphNode *InsertSymbolNode(TGraphControl *graph, const IXMLIconType *icon,
                                 const QPoint &dropPoint);
    // The same with the symbol's small picture already loaded.
    TGraphNode *InsertSymbolNode(TGraphControl *graph, const IXMLIconType *icon,
                                 const QPoint &dropPoint, const TPicture &picture);
    void gcWiringObjectInsert(TGraphControl *graph, TGraphObject *object);
    void pmObjPopup();
    // Symbols of the wiring palette stay square when resized.
    static void CanMoveResizeSymbol(const TGraphNode *node, int &newWidth, int &newHeight);

    // The recommended schemes: the ".prj" files of a folder, unsorted, and
    // their items in the first group of the distribution-box palette.
    static QStringList ListSchemeFiles(const QString &folder);
    // The schemes of the palette: the designer's own, then the bundled ones
    // not of the same name (one folder unless installed).
    QStringList SchemeFiles() const;
    // The file a listed scheme is read from: the designer's own first.
    QString SchemePath(const QString &fileName) const;
    void LoadRecommendedSchemes();
    // "保存为推荐方案": the distribution-box drawing as a new scheme.
    void actSaveAsProjectExecute();
    // Why a recommended scheme cannot have that name; empty when it can.
    static QString TemplateNameProblem(const QString &name);

    // --- Configuration list and report ---
    // Rebuilds the configuration list from both drawings.
    void BuildConfigList();
    // The configuration-list tab shown: the list rebuilt and shown.
    void TabSheet3Show();
    // "导出配置单": the list as CSV or workbook, by the chosen name.
    void actFileExportConfigExecute();
    static QString ConfigExportFilter();
    // What the report is made of: both drawings, the library and the
    // page-0 fields as they stand.
    TReportInput ReportInput();
    // The preview tab shown: page 1 shown first.
    void TabSheet4Show();
    // Page n of the preview rendered into its tab.
    void RenderPreviewPage(int n);
    // The main window's one printer, made when first needed.
    QPrinter &Printer();
    // Every page onto the printer; a failure aborts the job and throws.
    void PrintReport(QPrinter &printer);
    void actFilePrintExecute();
    void actFilePrintSetExecute();
    // "导出图片": the current drawing as a Windows metafile when the name
    // ends in ".wmf" (any case), an enhanced metafile otherwise.
    void actFileExportExecute();
    // "导出PDF": the whole report as an A4 PDF.
    void actFileExportPdfExecute();

    // --- Undo and redo ---
    // The history of a drawing of the window; null for any other control.
    TGraphHistory *HistoryOf(const TGraphControl *graph) const;
    // "撤销" and "重做" follow the current drawing's history.
    void UpdateUndoActions();
    // Takes back the current drawing's last step, or does the next again.
    void ReplayStep(bool undo);

    // --- Crash recovery ---
    // Where recoveries are kept (the user's data folder by default).
    void SetRecoveryFolder(const QString &folder) { FProject.SetRecoveryFolder(folder); }
    void SetRecoveryInterval(int milliseconds);
    QString RecoveryFileOf(const QString &projectPath) const;
    // Keeps the open project's drawings and fields for recovery; false
    // (told once) when that fails or no project is open.
    bool KeepForRecovery();
    // At start: asks about each recovery a crash left, newest first, and
    // restores the first the designer accepts. True when one was restored.
    bool OfferRecovery();

    // --- Desktop conventions ---
    TWorkspaceStatusBar *Status() const { return FStatusBar; }
    // "移动": a left drag on the wiring drawing pans it while on.
    void SetPanTool(bool on);

    // The program's home page, opened by "浏览网站".
    static QString HomePage();

    // The file of a library picture ("20" or "150"); names hold either separator.
    QString LibraryPicturePath(const char *folder, const QString &name) const;

    // --- Symbol palettes and details ---
    // The library's symbols into both palettes, replacing what they list.
    void FillPalettes();
    // A new bitmap of the picture; null for an empty picture.
    static std::unique_ptr<QImage> PictureToBitmap(const TPicture &picture);
    void actObjSelectExecute(TNavBarItem *sender);
    void navBarWiringLinkPress(TNavBar *sender, TNavBarItem *link);
    void navBarWiringDragOver(TNavBar *sender, QDragMoveEvent *event, bool &accept);
    void navBarWiringDragDrop(TNavBar *sender, QDropEvent *event);
    // The pointer at a client point of a drawing.
    void gcWiringMouseMove(TGraphControl *sender, const QPoint &clientPoint);
    void timerTimer();
    // Idle details: not armed, timer stopped, the window closed if shown.
    void CloseHint();
    // A recommended scheme in group 0 of navBarGuard; the hint is its file name.
    TNavBarItem *AddSchemeItem(const QString &caption, const QString &fileName, int tag,
                               int pictureIndex = 4);
    // The scheme item of navBarGuard whose file name is given; null when none.
    TNavBarItem *SchemeItemOf(const QString &fileName);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // --- Building the window ---
    void BuildPages();
    void SetUpDiagrams();
    void ConnectCommands();
    void ConnectDiagramEvents();
    void ConnectEditingCommands();
    void ConnectHints();
    void SetUpDesktop();
    void SetUpHistory();
    void SetUpRecovery();
    void FormCreate();

    // The windows only commands open, made when first opened.
    TFrmCustomer &FrmCustomer();
    TFrmAbout &FrmAbout();
    TFrmHelp &FrmHelp();
    TFrmSetProjectName &FrmSetProjectName();

    // The palettes' groups and tools, the library's symbols and the
    // recommended schemes, the first time a palette is needed.
    void MakePalettes();
    void ClearSchemeItems();

    // Runs a command, reporting any error it raises in a message box.
    void Run(const std::function<void()> &command);
    void ShowError(const QString &message);
    void Tell(const QString &text, IUserDialogs::TIcon icon = IUserDialogs::Information);

    // --- Project ---
    bool OfferSave();
    void ShowProjectFields(const QString &floorPlan);
    bool CopyProjectFile(const QString &from, const QString &to);
    // The creation dialog's checks and its settings file; the new path, or
    // empty when a check failed (having told the designer why).
    QString CreateFromDialog(TFrmCustomer &dialog);
    // The floor-plan picture of a project, loaded and checked before anything
    // is written; false (with a message naming the file) when it does not load.
    bool LoadFloorPlanPicture(const QString &path, TPicture &picture);
    void ShowFloorPlan(TGraphControl *graph, const TPicture &picture, const QString &path);
    // The field or text of a project that code page 936 cannot hold, told
    // to the designer; false when there is one.
    bool ProjectTextsFit();
    using TLabelledTexts = std::vector<std::pair<QString, QString>>;
    bool TextsFit(const TLabelledTexts &fields);
    // The project's recovery is no longer needed (saved, or closed).
    void DiscardRecovery();
    bool RestoreRecovery(const TRecoveredProject &project);
    // Where an export's save dialog starts: the folder saved into last, else
    // the project's folder, else the user's documents; the scheme's name
    // with the extension given is suggested.
    QString SaveStart(const QString &extension) const;
    // "保存为推荐方案" stays in its menus, enabled on the distribution-box page.
    void EnableSaveAsScheme();
    void RememberSaveFolder(const QString &fileName);
    // Where a recovered project is restored: its own scheme, or a new one
    // the designer names; empty when it is not restored.
    QString RecoveryTarget(const TRecoveredProject &project);

    // --- Editing ---
    void DropSymbol(TGraphControl *graph, const QPoint &dropPoint);
    void DropTool(TGraphControl *graph, const QPoint &dropPoint);
    void ApplyRecommendedScheme();
    void DeleteSelection(TGraphControl *graph);
    // The drawing of the page shown; null on the other pages.
    TGraphControl *GraphOfShownPage() const;
    void PageShown(int index);
    // A check command that found no drawing to act on keeps its tick.
    static void RevertCheck(QAction *action);

    // --- History and the unsaved mark ---
    // Opening, creating and closing a project start both histories afresh.
    void ClearHistories();
    // The unsaved mark as the histories and the page-0 fields have it.
    void RefreshModified();
    // A change no history can take back (a page-0 field edited, a project
    // made whose drawings are not on disk yet).
    void MarkUnrecordedChange();

    // --- Report ---
    void ClearPreview();
    // Tells the designer of the legend pictures a list could not read, each
    // file once while the window is open.
    void TellUnreadablePictures(const TConfigList &list);

    // --- Details ---
    void KeepHintOnScreen(QPoint &topLeft) const;
    // Stops the details without closing the window and forgets HintNode.
    void StopHintTimer();

    // Shows the open scheme, its unsaved mark and the current drawing's zoom.
    void UpdateStatus();

    TSchemeFiles FFiles;
    std::unique_ptr<IUserDialogs> FOwnDialogs;
    IUserDialogs *FDialogs;
    TDesignProject FProject;
    QString FLastSaveFolder;
    TWorkspaceCommands FCommands;

    QTabWidget *FPages = nullptr;
    TProjectPage *FProjectPage = nullptr;
    TGraphControl *FWiring = nullptr;
    TGraphControl *FGuard = nullptr;
    TNavBar *FWiringPalette = nullptr;
    TNavBar *FGuardPalette = nullptr;
    TConfigPage *FConfigPage = nullptr;
    TPreviewPage *FPreviewPage = nullptr;
    TWorkspaceStatusBar *FStatusBar = nullptr;

    TFrmCustomer *FCustomerDialog = nullptr;
    TFrmAbout *FAboutDialog = nullptr;
    TFrmHelp *FHelpWindow = nullptr;
    TFrmSetProjectName *FSchemeNameDialog = nullptr;
    TFrmHint *FHintWindow = nullptr;
    QTimer *FHintTimer = nullptr;

    std::unique_ptr<TIconstore> FIconStore;
    std::unique_ptr<TConfigList> FConfigItems; // made when the library is first read
    std::unique_ptr<TNavImageList> FPaletteImages;

    TGraphControl *FActiveGraph = nullptr;
    int FPaletteTag = -1;
    bool FDropPending = false;
    QString FSchemeFileName;
    TGraphNode *FHintNode = nullptr;
    bool FHintArmed = false;
    bool FPlacingSymbol = false; // a drop is inserting a symbol it has the picture of

    std::vector<std::unique_ptr<TGraphHistory>> FHistories;
    bool FUnrecordedChanges = false;
    QTimer *FRecoveryTimer = nullptr;
    bool FRecoveryFailureTold = false;
    std::unique_ptr<QPrinter> FPrinter;
    QSet<QString> FToldPictures;
};

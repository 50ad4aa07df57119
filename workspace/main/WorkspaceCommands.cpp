/*
 * Builds every command of a main window from a fixed table, then places those same QAction objects
 * in the menu bar, the toolbar and two context menus. Because each command is one shared action,
 * its enabled state, checked state and shortcut show the same wherever it appears. The
 * constructor's order matters: AddCommands must fill FActions before FillMenus and SetShortcuts
 * run, because both look each name up through Action and use the result directly. Menu contents
 * are lists of names, with "-" standing for a separator. EnableForProject later switches the whole
 * set for an open or closed project and keeps a few commands always on.
 */
#include "WorkspaceCommands.h"

#include "CommandIcons.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// The toolbar's commands, in order; "-" separates groups.
const QStringList ToolbarCommands({"actFileCreate",
                                   "actFileOpen",
                                   "actFileSave",
                                   "actFileSaveAs",
                                   "actFilePrint",
                                   "actFileQuit",
                                   "-",
                                   "actEditCut",
                                   "actEditCopy",
                                   "actEditPaste",
                                   "actEditDel",
                                   "actEditLock",
                                   "actEditSelAll",
                                   "-",
                                   "actDisplayZoomOut",
                                   "actDisplayZoonIn",
                                   "actDisplayMove",
                                   "-",
                                   "actEditFront",
                                   "actEditBack",
                                   "actEditLink",
                                   "-",
                                   "actAboutHelp",
                                   "-",
                                   "actEditUndo",
                                   "actEditRedo"});

// One row of the command table. name becomes the action's object name and its key in FActions.
// caption and hint are UTF-16 text. icon is a name handed to CommandIcons::Icon. checkable and
// checked give the action's starting toggle state.
struct TCommand {
    const char *name;
    const char16_t *caption;
    const char16_t *hint;
    const char *icon;
    bool checkable;
    bool checked;
};

// Row order sets only the order in which actions are created; the menus take their order from the
// lists in FillMenus. If two rows shared a name, the later row's action would replace the earlier
// one in FActions, because Add assigns through operator[]. A row with an empty hint falls back to
// its caption in Add.
const TCommand Commands[] = {
    {"actFileCreate", u"创建文件", u"创建文件", "document-new", false, false},
    {"actFileOpen", u"打开文件", u"打开文件", "document-open", false, false},
    {"actFileSave", u"保存文件", u"保存文件", "document-save", false, false},
    {"actFileSaveAs", u"另存为", u"文件另存为...", "document-save-as", false, false},
    {"actFileExport", u"导出图片", u"导出为图片", "image-x-generic", false, false},
    {"actFileExportConfig", u"导出配置单", u"导出配置单", "x-office-spreadsheet", false, false},
    {"actFileExportPdf", u"导出PDF", u"导出PDF", "application-pdf", false, false},
    {"actFilePrintSet", u"打印设置...", u"打印设置", "document-page-setup", false, false},
    {"actFilePrint", u"打印", u"打印文件", "document-print", false, false},
    {"actFileQuit", u"退出", u"退出", "application-exit", false, false},
    {"actEditCut", u"剪切", u"剪切", "edit-cut", false, false},
    {"actEditCopy", u"复制", u"复制", "edit-copy", false, false},
    {"actEditPaste", u"粘贴", u"粘贴", "edit-paste", false, false},
    {"actEditDel", u"删除", u"删除", "edit-delete", false, false},
    {"actEditLock", u"锁定", u"锁定图标", "changes-prevent", true, false},
    {"actEditSelAll", u"选择所有", u"选择所有", "edit-select-all", false, false},
    {"actEditFront", u"置前", u"将选中的图标置前", "go-top", false, false},
    {"actEditBack", u"置后", u"将选中的图标置后", "go-bottom", false, false},
    {"actEditLink", u"连接", u"连接图标", "insert-link", false, false},
    {"actEditImport", u"导入户型图", u"", "insert-image", false, false},
    {"actEditReImport", u"重新导入户型图", u"", "", false, false},
    {"actEditClear", u"清除所有图例", u"清除图标", "edit-clear-all", false, false},
    {"actDisplayBase", u"显示户型图", u"", "", true, true},
    {"actDisplayAll", u"显示所有图例", u"", "", true, true},
    {"actDisplayGrid", u"显示网格", u"", "", true, false},
    {"actDisplayZoonIn", u"放大", u"放大", "zoom-in", false, false},
    {"actDisplayZoomOut", u"缩小", u"缩小", "zoom-out", false, false},
    {"actDisplayZoom", u"原始大小", u"", "zoom-original", false, false},
    {"actDisplayFit", u"适合窗口", u"缩放到显示整个图", "zoom-fit-best", false, false},
    {"actDisplayMove", u"", u"移动", "hand", true, false},
    {"actObjRight", u"右旋转90度", u"", "object-rotate-right", false, false},
    {"actObjLeft", u"左旋转90度", u"", "object-rotate-left", false, false},
    {"actObjRound", u"旋转180度", u"", "", false, false},
    {"actObjH", u"水平翻转", u"", "object-flip-horizontal", false, false},
    {"actObjV", u"垂直翻转", u"", "object-flip-vertical", false, false},
    {"actSetBase", u"绘制区设置", u"", "", false, false},
    {"actSetProp", u"属性设置", u"", "", false, false},
    {"actObjSelect", u"", u"", "", false, false},
    {"actSaveAsProject", u"保存为推荐方案", u"", "", false, false},
    {"actAboutMe", u"关于本软件", u"", "help-about", false, false},
    {"actAboutWebsite", u"浏览网站", u"", "", false, false},
    {"actAboutHelp", u"帮助", u"帮助", "help-browser", false, false},
    {"actEditUndo", u"撤销", u"撤销", "edit-undo", false, false},
    {"actEditRedo", u"重做", u"重做", "edit-redo", false, false},
};

} // namespace

TWorkspaceCommands::TWorkspaceCommands(QMainWindow &window) : FWindow(window)
{
    // Must run first, because the next two calls use Action(name) for names from the table and act
    // on the result without checking it.
    AddCommands();
    FillMenus();
    SetShortcuts();
}

QAction *TWorkspaceCommands::Action(const QString &name) const
{
    // find is used instead of operator[], so asking for an unknown name returns nullptr and adds
    // no empty entry to the map.
    const auto it = FActions.find(name);
    return it == FActions.end() ? nullptr : it->second;
}

QAction *TWorkspaceCommands::Add(const QString &name, const QString &caption, const QString &hint,
                                 const QString &iconName, bool checkable, bool checked)
{
    // The window is the parent, so Qt deletes the action together with the window; FActions holds
    // only plain pointers to the actions.
    auto *action = new QAction(caption, &FWindow);
    action->setObjectName(name);
    // Example: actEditImport has an empty hint, so its tooltip becomes its caption 导入户型图.
    action->setToolTip(hint.isEmpty() ? caption : hint);
    // A command without a hint of its own is named by its caption under the pointer.
    action->setStatusTip(hint.isEmpty() ? caption : hint);
    // Each row goes through CommandIcons by name, including the rows whose icon name is empty.
    action->setIcon(CommandIcons::Icon(iconName));
    action->setCheckable(checkable);
    // This call comes after setCheckable because QAction ignores setChecked on an action that is
    // not checkable. As a result, actDisplayBase and actDisplayAll start ticked.
    action->setChecked(checked);
    // If a name already exists, its entry now points at the new action.
    FActions[name] = action;
    return action;
}

void TWorkspaceCommands::AddCommands()
{
    // Names and icon names are turned into QStrings as Latin-1, while captions and hints are read
    // as UTF-16.
    for (const TCommand &c : Commands)
        Add(QLatin1String(c.name), QString::fromUtf16(c.caption), QString::fromUtf16(c.hint),
            QLatin1String(c.icon), c.checkable, c.checked);
    // In the menus always, so that they keep their shape; enabled on the
    // distribution-box page only.
    Action(QStringLiteral("actSaveAsProject"))->setEnabled(false);
}

void TWorkspaceCommands::FillMenus()
{
    // Appends actions to any widget in list order. Each "-" creates a new separator action owned
    // by that widget, so the same names can appear in several lists without sharing separators.
    const auto fill = [this](QWidget *target, const QStringList &names) {
        for (const QString &name : names) {
            if (name == u"-") {
                auto *separator = new QAction(target);
                separator->setSeparator(true);
                target->addAction(separator);
            } else {
                target->addAction(Action(name));
            }
        }
    };
    // The two commands whose menu items are hidden keep them, invisible.
    const auto hiddenItem = [this](QMenu *menu, const QString &name) {
        // A separate, invisible action that carries only the command's text and no icon or
        // shortcut. Its triggered signal calls trigger on the real command, so the command's keys
        // stay on the real action, which the toolbar shows.
        auto *item = new QAction(Action(name)->text(), menu);
        item->setVisible(false);
        QObject::connect(item, &QAction::triggered, Action(name), &QAction::trigger);
        menu->addAction(item);
    };
    QMenuBar *bar = FWindow.menuBar();
    // The File menu's order is: hidden 创建文件, 打开文件, 保存文件, hidden 另存为, then the export, print and
    // quit groups.
    QMenu *file = bar->addMenu(QStringLiteral("文件"));
    hiddenItem(file, QStringLiteral("actFileCreate"));
    fill(file, {"actFileOpen", "actFileSave"});
    hiddenItem(file, QStringLiteral("actFileSaveAs"));
    fill(file, {"actSaveAsProject", "-", "actFileExport", "actFileExportConfig", "actFileExportPdf",
                "-", "actFilePrintSet", "actFilePrint", "-", "actFileQuit"});
    fill(bar->addMenu(QStringLiteral("编辑")),
         {"actEditCut", "actEditCopy", "actEditPaste", "actEditDel", "-", "actEditFront",
          "actEditBack", "-", "actEditSelAll", "actEditLock", "-", "actEditImport",
          "actEditReImport", "actEditClear", "-", "actEditUndo", "actEditRedo"});
    fill(bar->addMenu(QStringLiteral("显示")),
         {"actDisplayBase", "actDisplayAll", "actDisplayGrid", "-", "actDisplayZoonIn",
          "actDisplayZoomOut", "actDisplayZoom", "actDisplayFit"});
    fill(bar->addMenu(QStringLiteral("选项")), {"actSetBase"});
    fill(bar->addMenu(QStringLiteral("关于")),
         {"actAboutMe", "actAboutWebsite", "-", "actAboutHelp"});

    // QMainWindow::saveState and restoreState identify a toolbar by its object name. Being
    // unmovable and icon-only, the bar shows the same actions as the menus, so enabling a command
    // affects both places.
    QToolBar *tools = FWindow.addToolBar(QStringLiteral("工具栏"));
    tools->setObjectName(QStringLiteral("ToolBar"));
    tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tools->setMovable(false);
    fill(tools, ToolbarCommands);

    // Both context menus are parented to the window and only built here; they are reached through
    // ObjectMenu and DrawingMenu, and nothing in this file pops them up.
    FObjectMenu = new QMenu(&FWindow);
    FObjectMenu->setObjectName(QStringLiteral("pmObj"));
    fill(FObjectMenu, {"actEditCut", "actEditCopy", "actEditPaste", "actEditDel", "-",
                       "actEditFront", "actEditBack", "-", "actObjRight", "actObjLeft",
                       "actObjRound", "-", "actObjH", "actObjV", "-", "actSetProp"});
    FDrawingMenu = new QMenu(&FWindow);
    FDrawingMenu->setObjectName(QStringLiteral("pmBase"));
    // actSaveAsProject appears here as well, so the disabled state set in AddCommands shows in
    // this menu too.
    fill(FDrawingMenu, {"actDisplayBase", "actDisplayGrid", "actDisplayAll", "-", "actEditPaste",
                        "-", "actEditSelAll", "-", "actSetBase", "actSaveAsProject"});
}

void TWorkspaceCommands::SetShortcuts()
{
    // setShortcuts replaces every shortcut the command had with the given list.
    const auto keys = [this](const char *name, const QList<QKeySequence> &sequences) {
        Action(QLatin1String(name))->setShortcuts(sequences);
    };
    keys("actFileCreate", {QKeySequence::New});
    keys("actFileOpen", {QKeySequence::Open});
    keys("actFileSave", {QKeySequence::Save});
    keys("actFilePrint", {QKeySequence::Print});
    keys("actEditSelAll", {QKeySequence::SelectAll});
    // Shown in the menus; in the drawing the keys reach these commands
    // through the drawing (which skips them where they do nothing), and in
    // a text field they stay the field's own.
    for (const auto &[name, key] : {std::pair{"actEditCut", QKeySequence::Cut},
                                    {"actEditCopy", QKeySequence::Copy},
                                    {"actEditPaste", QKeySequence::Paste},
                                    {"actEditDel", QKeySequence::Delete}}) {
        // A standard key converted to one QKeySequence keeps only the first binding for the
        // platform. By contrast, Undo below gets every binding.
        Action(QLatin1String(name))->setShortcut(key);
        Action(QLatin1String(name))->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    keys("actAboutHelp", {QKeySequence(Qt::Key_F1)});
    // keyBindings returns all of the platform's Undo sequences, so each of them triggers the
    // command.
    keys("actEditUndo", QKeySequence::keyBindings(QKeySequence::Undo));
    keys("actEditRedo",
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Ctrl+= is Ctrl and the key of "+" unshifted; Ctrl++ where "+" has a key
    // of its own. The keypad's + and - remain the drawing's own zoom keys.
    keys("actDisplayZoonIn",
         {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    // Only Ctrl+Minus is bound, because the minus key needs no Shift on common layouts. The
    // keypad's minus stays with the drawing.
    keys("actDisplayZoomOut", {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    // The hidden menu items of 创建文件 and 另存为 cannot show a key; the
    // command is reached through the toolbar, where its key works too.
}

// Sets every command to open first, then overrides a few. Example: with open false, exactly six
// commands stay on: open, create, quit and the three 关于 commands. With open true, everything
// except open and create is on, including actSaveAsProject and any command disabled earlier.
void TWorkspaceCommands::EnableForProject(bool open)
{
    for (const auto &[name, action] : FActions)
        action->setEnabled(open);
    Action(QStringLiteral("actFileOpen"))->setEnabled(!open);
    Action(QStringLiteral("actFileCreate"))->setEnabled(!open);
    for (const char *name : {"actFileQuit", "actAboutMe", "actAboutHelp", "actAboutWebsite"})
        Action(QLatin1String(name))->setEnabled(true);
}

#pragma once

#include <QString>
#include <map>

class QAction;
class QMainWindow;
class QMenu;

// Every command of the main window, and the menus, toolbar and context menus
// that show them: made in one place, in the order the designer sees them.
// Commands are named as on the form ("actFileSave"); their handlers are
// connected by the window.
class TWorkspaceCommands {
public:
    // Adds the commands, the menu bar, the toolbar and the context menus to window.
    explicit TWorkspaceCommands(QMainWindow &window);

    // The command of that name; null when there is none.
    QAction *Action(const QString &name) const;
    const std::map<QString, QAction *> &Actions() const { return FActions; }
    // The context menu of a drawing's objects, and of its empty area.
    QMenu *ObjectMenu() const { return FObjectMenu; }
    QMenu *DrawingMenu() const { return FDrawingMenu; }

    // With no project open only opening, creating, quitting and the "关于"
    // commands are on.
    void EnableForProject(bool open);

private:
    QAction *Add(const QString &name, const QString &caption, const QString &hint,
                 const QString &iconName, bool checkable, bool checked);
    void AddCommands();
    void FillMenus();
    void SetShortcuts();

    QMainWindow &FWindow;
    std::map<QString, QAction *> FActions;
    QMenu *FObjectMenu = nullptr;
    QMenu *FDrawingMenu = nullptr;
};

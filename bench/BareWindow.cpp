/*
 * Builds, with Qt widgets alone, a main window that matches the program's first page, as a point
 * of comparison for the start benchmark. It has five menus from a table of titles and item lists,
 * a toolbar of twenty theme icons labelled by their theme names, and a tab widget whose first page
 * holds the scheme form and four file buttons. The window is handed to
 * TAfterFirstPaint::ExitIfAsked before it is shown maximized and the event loop runs.
 */
#include "AfterFirstPaint.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

// The yardstick of the start benchmark: a plain Qt main window that shows
// what the program's first page shows (its Chinese menus, a toolbar of theme
// icons, the page tabs, the scheme form and a status bar), built the plain
// way with Qt alone.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Varneth电气线路设计系统 V1.0"));
    // The texts are char16_t literals read with QString::fromUtf16, so they reach Qt as UTF-16
    // without passing through a narrow source encoding.
    const struct {
        const char16_t *menu;
        std::initializer_list<const char16_t *> items;
    } menus[] = {
        {u"文件",
         {u"打开文件", u"保存文件", u"导出图片", u"导出配置单", u"导出PDF", u"打印设置...", u"打印",
          u"退出"}},
        {u"编辑",
         {u"剪切", u"复制", u"粘贴", u"删除", u"置前", u"置后", u"选择所有", u"锁定", u"导入户型图",
          u"重新导入户型图", u"清除所有图例", u"撤销", u"重做"}},
        {u"显示",
         {u"显示户型图", u"显示所有图例", u"显示网格", u"放大", u"缩小", u"原始大小", u"适合窗口"}},
        {u"选项", {u"绘制区设置"}},
        {u"关于", {u"关于本软件", u"浏览网站", u"帮助"}},
    };
    for (const auto &menu : menus) {
        QMenu *m = window.menuBar()->addMenu(QString::fromUtf16(menu.menu));
        for (const char16_t *item : menu.items)
            m->addAction(QString::fromUtf16(item));
    }
    QToolBar *tools = window.addToolBar(QStringLiteral("工具栏"));
    for (const char *icon :
         {"document-new",   "document-open",    "document-save",   "document-save-as",
          "document-print", "application-exit", "edit-cut",        "edit-copy",
          "edit-paste",     "edit-delete",      "changes-prevent", "edit-select-all",
          "zoom-out",       "zoom-in",          "go-top",          "go-bottom",
          "insert-link",    "help-browser",     "edit-undo",       "edit-redo"})
        tools->addAction(QIcon::fromTheme(QLatin1String(icon)), QLatin1String(icon));

    // These widgets and layouts are made without parents. addTab, the layouts and setCentralWidget
    // hand them to the window, which deletes them when it is destroyed at the end of main.
    auto *pages = new QTabWidget;
    auto *page = new QWidget;
    auto *form = new QFormLayout;
    for (const char16_t *label :
         {u"方案名称：", u"客户姓名：", u"客户电话：", u"客户地址：", u"客户EMail：",
          u"设计师公司：", u"设计师姓名：", u"浏览户型图："})
        form->addRow(QString::fromUtf16(label), new QLineEdit);
    form->addRow(QStringLiteral("备   注："), new QPlainTextEdit);
    auto *buttons = new QHBoxLayout;
    for (const char16_t *caption : {u"打开文件", u"创建文件", u"保存文件", u"关闭文件"})
        buttons->addWidget(new QPushButton(QString::fromUtf16(caption)));
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addStretch();
    pages->addTab(page, QStringLiteral("方案配置"));
    for (const char16_t *caption : {u"电气线路设计图", u"配电箱线路图", u"配置单", u"输出预览"})
        pages->addTab(new QWidget, QString::fromUtf16(caption));
    window.setCentralWidget(pages);
    window.statusBar()->showMessage(QStringLiteral("未打开方案"));

    // Called before showMaximized, so whatever it sets up on the window is in place before the
    // window is first shown.
    TAfterFirstPaint::ExitIfAsked(window);
    window.showMaximized();
    return app.exec();
}

// The rules of a scheme's files, shared by the window and the tool.

#include "SchemeFiles.h"
#include "DesignProject.h"
#include "IniFile.h"
#include "QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a temporary data folder and user folder, with one real floor plan in the data's
// background folder and an empty sub-folder beside it. This lets the floor plan rules tell a file,
// a folder and a nested path apart.
class SchemeFilesTest : public ::testing::Test {
protected:
    // QTemporaryDir removes the folder and everything planted in it when the fixture is destroyed,
    // so tests never see each other's files.
    QTemporaryDir Dir;
    // Both end in a slash, so paths are built by plain concatenation, e.g. Data +
    // "background/x.jpg".
    QString Data, User;

    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before any check runs on a folder that was never made.
        ASSERT_TRUE(Dir.isValid());
        Data = Dir.filePath(QStringLiteral("data")) + u'/';
        User = Dir.filePath(QStringLiteral("user")) + u'/';
        // mkpath creates background and background/sub in one call. The sub-folder is what the
        // nested case rejects, and what FloorPlanOf("sub") must not return.
        QDir().mkpath(Data + QStringLiteral("background/sub"));
        // Opening for writing creates the file empty. Only its existence and its non-ASCII name
        // matter to the lookups below.
        QFile plan(Data + QStringLiteral("background/一室一厅.jpg"));
        ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    }
    // A fresh TSchemeFiles is built from the two folders on each call, so no state carries from
    // one check to the next.
    TSchemeFiles Files() const { return TSchemeFiles(TAppFolders{Data, User}); }
};

TEST_F(SchemeFilesTest, ProjectsLieInTheUsersFolderAndFloorPlansInTheData)
{
    EXPECT_EQ(Files().ProjectPathOf(QStringLiteral("王宅")),
              User + QStringLiteral("projects/王宅/王宅.ini"));
    // Acceptance rests on where a path points, not on whether the file exists: x.jpg is never
    // created yet is accepted. ".." is resolved before the check. A case difference in the folder
    // passes only when case is ignored. A deeper folder, the folder itself and a relative name are
    // refused.
    const struct {
        QString path;
        bool ignoreCase;
        bool accepted;
    } cases[] = {
        {Data + QStringLiteral("background/一室一厅.jpg"), false, true},
        {Data + QStringLiteral("background/../background/x.jpg"), false, true},
        {Data + QStringLiteral("BACKGROUND/x.jpg"), true, true},
        {Data + QStringLiteral("BACKGROUND/x.jpg"), false, false},
        {Data + QStringLiteral("background/sub/x.jpg"), false, false},
        {Data + QStringLiteral("background/"), false, false},
        {QStringLiteral("x.jpg"), false, false},
    };
    // The streamed path names the failing case in the test output.
    for (const auto &c : cases)
        EXPECT_EQ(Files().FloorPlanAccepted(c.path, c.ignoreCase), c.accepted)
            << c.path.toStdString();

    // A recorded name is looked up in the data's floor plans, whatever folder it names.
    EXPECT_EQ(Files().FloorPlanOf(QStringLiteral("C:\\plans\\一室一厅.jpg")),
              Data + QStringLiteral("background/一室一厅.jpg"));
    // A name with no such file in background gives an empty string rather than a guessed path.
    EXPECT_EQ(Files().FloorPlanOf(QStringLiteral("gone.jpg")), QString());
    EXPECT_EQ(Files().FloorPlanOf(QStringLiteral("sub")), QString()) << "a folder is no floor plan";
    // An empty recorded name finds nothing, even though the folder exists.
    EXPECT_EQ(Files().FloorPlanOf(QString()), QString());
}

// IsPlainFileName and SchemeNameProblem must agree: a name is plain exactly when no problem text
// is given. The empty name counts as plain here. Dot-only names, either separator, colon, trailing
// dot or blank, tab and '?' are refused.
TEST(SchemeNamesTest, OnlyPlainFileNamesAndExtensionsOfTheFileName)
{
    const struct {
        const char16_t *name;
        bool plain;
    } names[] = {{u"王宅", true},  {u"a.b", true},   {u"", true},      {u".", false},
                 {u"..", false},   {u"a/b", false},  {u"a\\b", false}, {u"a:b", false},
                 {u"end.", false}, {u"end ", false}, {u"a\tb", false}, {u"a?", false}};
    for (const auto &n : names) {
        const QString name = QString::fromUtf16(n.name);
        EXPECT_EQ(TSchemeFiles::IsPlainFileName(name), n.plain) << name.toStdString();
        EXPECT_EQ(TSchemeFiles::SchemeNameProblem(name).isEmpty(), n.plain) << name.toStdString();
    }
    // Only the part after the last dot of the file name is replaced; with no dot there, the
    // extension is appended.
    EXPECT_EQ(TSchemeFiles::ChangeFileExt(QStringLiteral("/p/a.b/c.ini"), QStringLiteral(".wir")),
              QStringLiteral("/p/a.b/c.wir"));
    EXPECT_EQ(TSchemeFiles::ChangeFileExt(QStringLiteral("/p/a.b/c"), QStringLiteral(".wir")),
              QStringLiteral("/p/a.b/c.wir"))
        << "a dot in a folder name is no extension";
}

TEST_F(SchemeFilesTest, TheFieldsGoThroughTheSettingsFileAsTyped)
{
    // The fields are given by position in TSchemeData. The address keeps surrounding blanks and
    // the comment holds a line break, the two values a settings file is most likely to alter.
    const TSchemeData scheme{QStringLiteral("王宅"),         QStringLiteral("王五"),
                             QStringLiteral("138 0000"),     QStringLiteral(" 上海 "),
                             QStringLiteral("w@example.cn"), QStringLiteral("瓦尼斯"),
                             QStringLiteral("赵六"),         QStringLiteral("第一行\n第二行")};
    const QString file = Dir.filePath(QStringLiteral("s.ini"));
    {
        TIniFile settings(file);
        TSchemeFiles::WriteScheme(settings, scheme, QStringLiteral("一室一厅.jpg"));
    }
    const TIniFile read(file);
    const TSchemeData back = TSchemeFiles::ReadScheme(read);
    EXPECT_EQ(back.ProjectName, scheme.ProjectName);
    EXPECT_EQ(back.CustomerAddress, scheme.CustomerAddress) << "blanks kept";
    EXPECT_EQ(back.ProjectComment, scheme.ProjectComment) << "line breaks kept";
    EXPECT_EQ(back.DesignerName, scheme.DesignerName);
    // The floor plan comes back as the bare name it was written with, not resolved to a path.
    EXPECT_EQ(TSchemeFiles::RecordedFloorPlan(read), QStringLiteral("一室一厅.jpg"));
    // In the customer section, ProjectName is the first key and the floor plan is stored right
    // after it as BackgroundPath.
    EXPECT_EQ(read.Keys(QStringLiteral("customer")).mid(0, 2),
              QStringList({QStringLiteral("ProjectName"), QStringLiteral("BackgroundPath")}));
}

TEST_F(SchemeFilesTest, AProjectForgetsItsSettingsAndItsRecoveryGoesWithIt)
{
    // The argument is the folder its recovery records are kept in. A new project is neither open
    // nor has settings.
    TDesignProject project(Dir.filePath(QStringLiteral("recovery")));
    EXPECT_FALSE(project.IsOpen());
    EXPECT_EQ(project.Settings(), nullptr);
    const QString file = Dir.filePath(QStringLiteral("王宅/王宅.ini"));
    // Choosing a file makes its base name the scheme name, 王宅 from 王宅/王宅.ini, and provides
    // settings.
    project.Choose(file);
    project.SetOpen(true);
    project.SetModified(true);
    EXPECT_EQ(project.Path(), file);
    EXPECT_EQ(project.SchemeName(), QStringLiteral("王宅"));
    ASSERT_NE(project.Settings(), nullptr);

    TRecoveredProject kept;
    kept.ProjectPath = file;
    kept.SchemeName = project.SchemeName();
    kept.Time = QDateTime::currentDateTime();
    project.Recovery().Save(kept);
    ASSERT_EQ(project.Recovery().List().size(), 1u);
    // With exactly one record saved, discarding takes the list from 1 to 0.
    project.DiscardRecovery();
    EXPECT_TRUE(project.Recovery().List().empty());

    // Forget clears all four at once: open, modified, path and settings.
    project.Forget();
    EXPECT_FALSE(project.IsOpen());
    EXPECT_FALSE(project.IsModified());
    EXPECT_TRUE(project.Path().isEmpty());
    EXPECT_EQ(project.Settings(), nullptr);
}

} // namespace

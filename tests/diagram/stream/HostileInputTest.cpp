// A drawing or a picture that is no plain file (a FIFO, a link to
// /dev/zero, a folder) is refused at once with the file and the reason:
// nothing hangs in open(), nothing reads without end.

#include "GraphControl.h"
#include "GraphErrors.h"
#include "GraphPicture.h"
#include "HostileFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

template <typename Error, typename Load>
void ExpectRefused(const QString &path, Load load, const char *what)
{
    try {
        load(path);
        ADD_FAILURE() << what << " was read";
    } catch (const Error &error) {
        const QString message = QString::fromStdString(error.what());
        EXPECT_TRUE(message.contains(path)) << what << ": " << error.what();
        EXPECT_TRUE(message.contains(u"不是普通文件") || message.contains(u"是文件夹"))
            << what << ": " << error.what();
    }
}

TEST(HostileInputTest, DrawingsAndPicturesMustBePlainFiles)
{
    QTemporaryDir folder;
    for (const HostileFiles::TKind kind : HostileFiles::AllKinds) {
        const QString name = QString::fromLatin1(HostileFiles::Name(kind));
        const QString drawing = folder.filePath(name + QStringLiteral(".wir"));
        const QString picture = folder.filePath(name + QStringLiteral(".jpg"));
        ASSERT_TRUE(HostileFiles::Plant(kind, drawing) && HostileFiles::Plant(kind, picture));
        TGraphControl graph;
        ExpectRefused<EStreamError>(
            drawing, [&](const QString &path) { graph.LoadFromFile(path); }, Name(kind));
        TPicture plan;
        ExpectRefused<EInvalidGraphic>(
            picture, [&](const QString &path) { plan.LoadFromFile(path); }, Name(kind));
    }
}

} // namespace

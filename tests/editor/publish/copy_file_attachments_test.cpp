#include "editor/publish/copy_file_attachments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CopyFileAttachmentsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(Target())); }
    QString Path(const QString& relative) const { return FDir.filePath(relative); }
    QString Target() const { return Path(QStringLiteral("work/files/attachment")); }
    void Write(const QString& relative, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(Path(relative)).path());
        QFile file(Path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray Read(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir FDir;
};

TEST_F(CopyFileAttachmentsTest, FilesAreCopiedOverOldOnesLinksAndMissingFilesAreNot)
{
    Write(QStringLiteral("docs/price list.pdf"), "new prices");
    Write(QStringLiteral("work/files/attachment/price list.pdf"), "old prices that were longer");
    Write(QStringLiteral("docs/page.html"), "a local page typed as a link");
    const std::vector<UserConfigAttachment> rows{
        {QStringLiteral("Prices"), QStringLiteral("file"), Path(QStringLiteral("docs/price list.pdf"))},
        {QStringLiteral("Page"), QStringLiteral("link"), Path(QStringLiteral("docs/page.html"))},
        {QStringLiteral("Gone"), QStringLiteral("file"), Path(QStringLiteral("docs/gone.doc"))},
        {QStringLiteral("Site"), QStringLiteral("link"), QStringLiteral("http://example.com/")},
        // Only the lower-case type the list shows counts as a file.
        {QStringLiteral("Shouting"), QStringLiteral("File"), Path(QStringLiteral("docs/page.html"))},
    };
    CopyFileAttachments(rows, Target());
    EXPECT_EQ(Read(Target() + QStringLiteral("/price list.pdf")), "new prices");
    EXPECT_EQ(QDir(Target()).entryList(QDir::Files), QStringList{QStringLiteral("price list.pdf")});
}

TEST_F(CopyFileAttachmentsTest, AFileAlreadyInTheFolderKeepsItsContent)
{
    Write(QStringLiteral("work/files/attachment/manual.txt"), "from the opened project");
    const QString inPlace = Target() + QStringLiteral("/manual.txt");
    const QString roundabout = Path(QStringLiteral("work/files/../files/attachment/manual.txt"));
    CopyFileAttachments({{QStringLiteral("Manual"), QStringLiteral("file"), inPlace},
                         {QStringLiteral("Manual"), QStringLiteral("file"), roundabout}},
                        Target());
    EXPECT_EQ(Read(inPlace), "from the opened project");
}

}  // namespace

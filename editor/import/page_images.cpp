#include "editor/import/page_images.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>

std::optional<qint64> FileNumber(const QString& Path)
{
    bool Ok = false;
    const qint64 Number = QFileInfo(Path).completeBaseName().toLongLong(&Ok, 10);
    if (!Ok)
        return std::nullopt;
    return Number;
}

int CompareFileNumbers(qint64 Number1, qint64 Number2)
{
    if (Number1 > Number2)
        return 1;
    if (Number1 < Number2)
        return -1;
    return 0;
}

QStringList SortPageImages(const QStringList& Files)
{
    struct TNumberedFile {
        qint64 Number;
        QString Path;
    };
    std::vector<TNumberedFile> Numbered;
    for (const QString& Path : Files)
        if (const std::optional<qint64> Number = FileNumber(Path))
            Numbered.push_back({*Number, Path});
    std::stable_sort(Numbered.begin(), Numbered.end(), [](const TNumberedFile& A, const TNumberedFile& B) {
        return CompareFileNumbers(A.Number, B.Number) < 0;
    });
    QStringList Sorted;
    for (const TNumberedFile& File : Numbered)
        Sorted << File.Path;
    return Sorted;
}

bool IsPageImageFile(const QString& Path)
{
    const QString Name = QFileInfo(Path).fileName();
    const qsizetype Dot = Name.lastIndexOf(QLatin1Char('.'));
    if (Dot < 0)
        return false;
    const QString Extension = Name.mid(Dot).trimmed().toLower();
    return Extension.size() > 1 && QStringLiteral(".jpg.bmp.tiff.gif.tif").contains(Extension);
}

void RemovePagePictures(const QString& Folder)
{
    const QDir Dir(Folder);
    for (const QString& Name : Dir.entryList({QStringLiteral("*.jpg")}, QDir::Files)) {
        if (FileNumber(Name))
            QFile::remove(Dir.filePath(Name));
    }
}

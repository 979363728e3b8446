#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>

// Writes a PDF whose page i is filled with colours[i], each page `points` in size.
bool WriteTestPdf(const QString& path, const QList<QColor>& colours, QSizeF points = {200, 100});

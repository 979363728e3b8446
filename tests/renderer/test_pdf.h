#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>

// Writes a PDF whose page i is filled with colours[i], each page `points` in size.
bool WriteTestPdf(const QString& path, const QList<QColor>& colours, QSizeF points = {200, 100});

// Writes a one-page PDF whose page takes the drawing library minutes: `operations` filled
// boxes and strokes, in a small compressed content stream.
bool WriteSlowPdf(const QString& path, int operations = 200000);

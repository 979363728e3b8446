#pragma once

#include <QString>
#include <QStringList>

// What the renderer is told on its command line. Of the switches the editor passes, only the
// channel endpoint (-M) and the JPEG quality (-Q) mean something here; the others are
// accepted so that the editor's fixed command line is always understood.
struct RendererOptions {
  QString Endpoint;
  int Quality = 100;
};

// Reads the arguments after the program name. Returns false with a reason for anything it
// does not understand.
bool ParseRendererOptions(const QStringList& arguments, RendererOptions& options, QString& error);

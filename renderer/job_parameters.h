#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The document, the output folder and the two numbers of one job, as the editor hands them
// over before it starts the job.
struct JobParameters {
  QString PdfPath;
  QString OutputFolder;
  int Resolution = 125;  // dots per inch
  bool Smoothing = true;
};

// Takes one parameter text (NUL-terminated, UTF-8). Returns false, leaving the parameters as
// they were, for an unknown code or a value that makes no sense.
bool ApplyJobParameter(JobParameters& parameters, std::uint64_t code, const QByteArray& text);

#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/types.h>
#include <memory>

// Runs the scripted stand-in renderer in a temporary folder of the test's own and reads back
// what it was told.
class FakeRendererTest : public ::testing::Test {
 protected:
  void SetUp() override { NewFolder(); }
  // A fresh folder and log for the next run of the stand-in, with the default script.
  void NewFolder();

  // Steps for the stand-in (see fake_renderer.cpp); set before the connector starts it.
  void Script(const QString& steps);
  QString FakePath() const { return QStringLiteral(FAKE_RENDERER); }
  QString OutputFolder() const { return dir_->filePath("out"); }
  QString PdfPath() const { return dir_->filePath("book é.pdf"); }

  // The messages the stand-in got, one line each, in order (its start-up lines and the
  // notice of the closed channel left out).
  QStringList Messages() const;
  QString Arguments() const;
  pid_t FakePid() const;
  // The process is gone and reaped: not even a zombie is left.
  static bool Reaped(pid_t pid);
  void AllowPostedPage() const;
  QStringList PicturesWritten() const;

 private:
  QStringList LogLines() const;

  std::unique_ptr<QTemporaryDir> dir_;
};

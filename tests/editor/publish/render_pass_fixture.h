#pragma once

#include "editor/book/step_items.h"
#include "editor/book/step_list.h"
#include "editor/publish/render_pass.h"
#include "editor/settings/cd_settings.h"
#include "platform/vector/vect_view.h"
#include "tests/editor/book/book_items.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// A main window's worth of state for a rendering pass: the working folder with its
// sub-folders, a program folder with the default pictures and the viewer, a book whose
// page pictures lie in the working folder, and the editor view.
class RenderPassFixture : public ::testing::Test {
 public:
  void SetUp() override;

  QString Work(const QString& relative) const { return FWorkDir + relative; }
  QString App(const QString& relative) const { return FProgramFolder + relative; }

  // Writes a page picture of `size` into the working folder's page folder and adds its
  // step and page-list entry. `paint` may draw on the white page first.
  std::shared_ptr<lc::TStepItems> AddPage(const QString& name, QSize size,
                                          const std::function<void(QImage&)>& paint = {});
  static std::shared_ptr<lc::TvectItem> Item(int kind, int left, int top, int right, int bottom) {
    return lc::MakeItem(kind, left, top, right, bottom);
  }

  TRenderPassTarget Target();

  QTemporaryDir FDir;
  QString FWorkDir;        // with trailing "/"
  QString FProgramFolder;  // with trailing "/"
  editor::TcdSettings FSettings;
  lc::TStepList FStepList;
  QStringList FThumbList;
  std::vector<UserConfigPageListEntry> FPageList;
  std::vector<UserConfigAttachment> FAttachments;
  QWidget FMainWindow;
  QAction* FAction = nullptr;  // one of the window's commands
  lc::VectView* FView = nullptr;
  QLabel* FStatus = nullptr;
};

// The size of a picture file; an empty size when it cannot be read.
QSize FileSize(const QString& path);

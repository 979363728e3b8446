#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QSpinBox;
class QTabWidget;
class QWidget;
class UserDialogs;

namespace lc {

class TStepItems;
class TStepList;
class ThumbListView;
class VectView;

// The main window's fields the page list works on, borrowed for its lifetime.
struct PageListState {
  TStepList& FStepList;
  std::shared_ptr<TStepItems>& FCurrentStep;
  QString& FCurrentImage;
  bool& FModified;
  const QString& FWorkDir;
  const QString& FModePicDir;
};

// The main window's controls the page list sets; any but the two views may be
// missing and is then left out.
struct PageListUi {
  ThumbListView* ievMleft = nullptr;
  VectView* ievPreview = nullptr;
  QPlainTextEdit* mmoDescription = nullptr;
  QSpinBox* udTime = nullptr;
  QWidget* edttime = nullptr;
  QListWidget* lstEffectLists = nullptr;
  QComboBox* cbbTransitionTime = nullptr;
  QLabel* lblSlide = nullptr;
  QLabel* lbdemo = nullptr;
  QProgressBar* pbView = nullptr;
  QTabWidget* pageTabs = nullptr;  // holds tsAttachment
  QWidget* tsAttachment = nullptr;
  // actSaveProject, actSaveProjectAs, actSelectTemplate, actPublish, actRecord,
  // actOption, actApplySelect, actApplyall
  QList<QAction*> pageActions;
  QAction* actRemoveLeft = nullptr;
  QAction* actRemoveAll = nullptr;
  // actSelect, actLine, actArrowHeader, actRectangle, actOval, actText,
  // actHighLight, actBlur, actSequence
  QList<QAction*> toolActions;
};

// Routines of the main window and its other parts that the page list calls.
// Unset ones are skipped; without dialogs, Remove All takes the question as
// answered No.
struct PageListHooks {
  UserDialogs* Dialogs = nullptr;
  std::function<void()> UpdateEffectPreview;
  std::function<void()> ResetEffectControls;
  std::function<void()> UpdateEditActions;
  // The window caption and the application title back to the application title.
  std::function<void()> ResetCaption;
  std::function<void()> CreateWorkFolders;
  // Files of the working folder that removing all pages must leave in place.
  std::function<QStringList()> FilesToKeep;
  // The standard error box, for a page whose objects cannot be made.
  std::function<void(const QString& message)> ShowError;
};

// The column of page thumbnails beside the editor view: which page the view shows,
// reordering by drag and drop, removing pages, and the enabled state of the
// commands that need pages. Thumbnail i and step i of the book are always the same
// page.
class PageList : public QObject {
  Q_OBJECT
 public:
  PageList(PageListState state, PageListUi ui, PageListHooks hooks, QObject* parent = nullptr);

  // Adds a page for a picture in the working folder: a step and its thumbnail.
  std::shared_ptr<TStepItems> AppendPage(const QString& picturePath);

  void ievMleftImageSelect(int index);
  void ievMleftBeforeImageDraw(int index);
  void UpdatePageActions();
  void UpdateToolActions();
  void ievMleftDragOver(QPoint pos);
  void ievMleftDragDrop(QPoint pos);
  void ievMleftEndDrag();
  void ievMleftProgress(int percent);
  void actRemoveLeftExecute();
  void actRemoveAllExecute();

 private:
  bool listHasFocus() const;
  void deleteWorkFile(const QString& path) const;
  static void call(const std::function<void()>& hook);

  PageListState m_state;
  PageListUi m_ui;
  PageListHooks m_hooks;
};

}  // namespace lc

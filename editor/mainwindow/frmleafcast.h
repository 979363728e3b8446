#pragma once

#include "editor/book/step_items.h"
#include "editor/book/step_list.h"
#include "editor/import/connector_timeouts.h"
#include "editor/import/reader_page_count.h"
#include "editor/widgets/click_list_box.h"
#include "editor/widgets/up_down_box.h"

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class MovieView;
class ProjectCommands;
class THistoryFiles;
class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QMimeData;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class TModalJob;
class TProgramEnd;
class UserDialogs;
struct TRenderPassTarget;

namespace lc {
class PageList;
class ThumbListView;
class VectView;
namespace audio {
class AudioComponents;
}  // namespace audio
}  // namespace lc

// The editor's main window. Every part of the editor reaches the book, the working
// folder and the window's controls through the one instance of this class: the fields
// and components below are public for that reason and carry the names the language
// file uses.
class Tfrmleafcast : public QMainWindow {
  Q_OBJECT
 public:
  // Builds every control, then runs FormCreate. `programFolder` (with trailing "/") is
  // where the installed files are looked up; questions and messages go to `dialogs`.
  explicit Tfrmleafcast(UserDialogs& dialogs, const QString& programFolder);
  ~Tfrmleafcast() override;

  UserDialogs& Dialogs() const { return FDialogs; }
  // A file of the installation: the program folder followed by `name`.
  QString AppFile(const QString& name) const { return FProgramFolder + name; }

  // Start-up, shut-down and the frame handlers.
  void FormCreate();
  void FormShow();
  void FormClose();
  // Closes the window without asking about unsaved changes: for a request to end the
  // program, when nobody is there to answer. A running job stops first, as on Cancel, and
  // every window waiting for an answer closes; the window then closes as soon as the job
  // has wound down (at once when none runs).
  void CloseWithoutQuestion();
  // The book holds work that no project keeps: changes since the last save, or pages
  // that were never saved (the demo as it was opened aside).
  bool HasUnsavedChanges() const;
  // Makes the six sub-folders of the working folder. Throws std::runtime_error naming
  // the first folder of the working folder that is not a real folder of the user.
  void CreateWorkFolders();
  // Makes what is missing of the working folder and its sub-folders and checks that
  // every one is a real folder of the user, not a link: the editor writes into them and
  // deletes them. Empty when they can be used, else a message naming the folder.
  std::string WorkFoldersProblem() const;
  // For commands that write into the working folder: false, after a message naming the
  // folder, when one of its folders cannot be used.
  bool WorkFoldersUsable();
  void mniExit1Click();
  void mniHelp2Click();
  void mniabout1Click();
  void mniContactus1Click();
  void SpeedButton1Click();
  void tmrVisibleLeftTimer();
  void pnlRightMouseMove();
  void pgc1MouseMove();
  void clbr6MouseMove();
  void btnfitClick();
  // Record Audio: the narration dialog for the book's pages.
  void actRecordExecute();
  void ievMleftMouseMove();
  void ievPreviewMouseMove();
  void ievPreviewMouseLeave();

  // Starts tmrVisibleLeft unless it runs already: the panel hides a fixed time after the
  // first arming, however much the mouse moves afterwards.
  void ArmVisibleLeft();

  // The Preview and Settings commands. What a rendering pass needs from this window
  // (Preview and Publish each run one): its book, editor view, folders, page list,
  // attachment rows and routines; throws when a folder of the working folder is unusable.
  void actSelectTemplateExecute();
  void actOptionExecute();
  TRenderPassTarget RenderPassTarget();

  // Publish, and the embed code it offers afterwards (frmleafcast_publish.cpp).
  void ConnectPublishCommands();
  void actPublishExecute();
  void btnCopyClick();
  // Opens a folder in the desktop's file manager; tests put a stand-in in its place.
  std::function<void(const QString& folder)> ShowFolder;

  // Routines of the property tool bar and the command states that start-up runs.
  void FillFontList(QComboBox* box);
  void ShowFontName(const QString& stored);
  void ShowDrawingDefaults();
  void ShowToolDefaults();
  void UpdateObjectToolbar();
  void UpdateEditActions();
  void UpdateToolActions();
  void UpdatePageActions();

  // Transitions, times, the effect preview and the description (frmleafcast_effects.cpp).
  // UpdateEffectPreview serves the user's own choices and refuses them with a notice while
  // the preview plays; FollowEffectPreview serves page selection, which is never refused:
  // the preview then catches up once the running effect has ended.
  void UpdateEffectPreview();
  void FollowEffectPreview();
  void ResetEffectControls();
  void lstEffectListsClick();
  void lstEffectListsMouseMove(QPoint pos);
  void cbbTransitionTimeChange();
  // Whether a typed character may reach the retain-time edit.
  bool edttimeKeyPress(QChar key);
  void udTimeClick();
  void mmoDescriptionChange();
  void actApplySelectExecute();
  void actApplyallExecute();
  // The page of the selected thumbnail; none without a selection.
  std::shared_ptr<lc::TStepItems> SelectedStep() const;

  // Attachments (frmleafcast_attachments.cpp).
  void actAddAttachExecute();
  void actRemoveAttachExecute();
  void actClearAttachExecute();
  // FAttachmentLines made again from the rows of lvAttach.
  void SyncAttachmentLines();
  // After the user changed the rows: the lines follow and the book counts as changed.
  void AttachmentsChanged();
  // The attached files that lie in the working folder's "files" folder, where an opened
  // project's attachments are: a reset that keeps the rows must keep these too.
  QStringList ListedAttachmentFiles() const;
  // Marks every row of the attachment list as the demo's, or as the user's own.
  void MarkDemoAttachments(bool demo);
  // Removes the demo's rows, and their files from the working folder.
  void RemoveDemoAttachments();

  // State of the book being edited.
  QString FWorkDir;  // with trailing "/"
  QString FNormalPicDir;
  QString FAttachDir;
  QString FModePicDir;
  QString FUserConfigDir;
  QString FLogoDir;
  QString FMusicDir;
  lc::TStepList FStepList;
  std::shared_ptr<lc::TStepItems> FCurrentStep;
  QString FCurrentImage;
  QStringList FThumbList;
  QStringList FAttachmentLines;
  QString FProjectFile;
  bool FHasProjectFile = false;
  // The pages are the demo's, as the demo label opened them: nothing of them is the
  // user's to lose.
  bool FDemoBook = false;
  bool FModified = false;
  int FSequenceNo = 1;
  bool FThumbMouseDown = false;
  int FDownX = 0;
  int FDownY = 0;
  QString FExeConfigPath;
  // Where the narration dialog's recording, encoding and playback come from; tests put a
  // stand-in here.
  std::unique_ptr<lc::audio::AudioComponents> FAudio;

  // Menus and actions.
  QMenuBar* mm1 = nullptr;
  QObject* actlst1 = nullptr;
  QMenu* mniFile1 = nullptr;
  QMenu* mniEdit1 = nullptr;
  QMenu* mniPublish1 = nullptr;
  QMenu* mniHelp1 = nullptr;
  QMenu* mniReopen1 = nullptr;
  QAction* mniExit1 = nullptr;
  QAction* mniArrowHeader1 = nullptr;
  QAction* mniHelp2 = nullptr;
  QAction* mniabout1 = nullptr;
  QAction* mniContactus1 = nullptr;
  QMenu* pmleft = nullptr;
  QMenu* pmPreview = nullptr;

  QAction* actOpenPDF = nullptr;
  QAction* actOpenProject = nullptr;
  QAction* actSaveProject = nullptr;
  QAction* actSaveProjectAs = nullptr;
  QAction* actRecord = nullptr;
  QAction* actOption = nullptr;
  QAction* actSelect = nullptr;
  QAction* actText = nullptr;
  QAction* actLine = nullptr;
  QAction* actRectangle = nullptr;
  QAction* actBlur = nullptr;
  QAction* actArrowHeader = nullptr;
  QAction* actOval = nullptr;
  QAction* actHighLight = nullptr;
  QAction* actSequence = nullptr;
  QAction* actSelectTemplate = nullptr;
  QAction* actPublish = nullptr;
  QAction* actRemoveLeft = nullptr;
  QAction* actRemoveAll = nullptr;
  QAction* actSelectAll = nullptr;
  QAction* actUnselectAll = nullptr;
  QAction* actCut = nullptr;
  QAction* actCopy = nullptr;
  QAction* actPaste = nullptr;
  QAction* actDeleteObj = nullptr;
  QAction* actClearObj = nullptr;
  QAction* actSelNextLineWidth = nullptr;
  QAction* actSelPreviousLineWidth = nullptr;
  QAction* actAddAttach = nullptr;
  QAction* actRemoveAttach = nullptr;
  QAction* actClearAttach = nullptr;
  QAction* actZoomIn = nullptr;
  QAction* actZoomOut = nullptr;
  QAction* actActual = nullptr;
  QAction* actApplySelect = nullptr;
  QAction* actApplyall = nullptr;

  // Top tool bar.
  QFrame* pnlTop = nullptr;
  QToolButton* btnFromWord = nullptr;
  QToolButton* btnPreview = nullptr;
  QToolButton* btnPublish = nullptr;
  QToolButton* btnOption = nullptr;
  QToolButton* btnRecordaudio = nullptr;
  QToolButton* SpeedButton1 = nullptr;

  // Left: the page thumbnails.
  QFrame* pnlLeft = nullptr;
  lc::ThumbListView* ievMleft = nullptr;

  // Centre: the editor view with its panels, and the tabs below it.
  QWidget* pnlCenter = nullptr;
  lc::VectView* ievPreview = nullptr;
  QLabel* lbdemo = nullptr;
  QFrame* pnlLeftTool = nullptr;
  QButtonGroup* grpDrawingTools = nullptr;
  QToolButton* btnSelect = nullptr;
  QToolButton* btntext = nullptr;
  QToolButton* btnblur = nullptr;
  QToolButton* btnarrowhead = nullptr;
  QToolButton* btnline = nullptr;
  QToolButton* btnRectangle = nullptr;
  QToolButton* btnoval = nullptr;
  QToolButton* btnHighLight = nullptr;
  QToolButton* btnSequence = nullptr;
  QToolButton* btnacture = nullptr;
  QToolButton* btnfit = nullptr;

  QFrame* pnlToolBar = nullptr;
  QLabel* lblFont = nullptr;
  QComboBox* cbbFontName = nullptr;
  QSpinBox* udSize = nullptr;
  QLineEdit* edtFontSize = nullptr;
  QToolButton* btnFontSizeAdd = nullptr;
  QToolButton* btnFontSizeDown = nullptr;
  QLabel* lblTextAlign = nullptr;
  QComboBox* cbbTextAlign = nullptr;
  QToolButton* btnSetLineColor = nullptr;
  QFrame* shpPenColor = nullptr;
  QToolButton* btnSetLineWidth = nullptr;
  QLabel* lblFillType = nullptr;
  QComboBox* cbbBrushStyle = nullptr;
  QToolButton* btnSetBrushColor = nullptr;
  QFrame* shpBrushColor = nullptr;

  QTabWidget* pgc1 = nullptr;
  QWidget* tsDesc = nullptr;
  QPlainTextEdit* mmoDescription = nullptr;
  QWidget* tsAttachment = nullptr;
  QTreeWidget* lvAttach = nullptr;
  QPushButton* btnAddAttach = nullptr;
  QPushButton* btnRemoveAttach = nullptr;
  QPushButton* btnClearAttach = nullptr;
  QWidget* tsCode = nullptr;
  QPlainTextEdit* mmoCode = nullptr;
  QToolButton* btnCopy = nullptr;

  // Right: transitions, times and the effect preview.
  QFrame* pnlRight = nullptr;
  QGroupBox* grpEffectPreview = nullptr;
  MovieView* flsEffect = nullptr;
  ClickListBox* lstEffectLists = nullptr;
  QLabel* lblTransitionTime = nullptr;
  QComboBox* cbbTransitionTime = nullptr;
  QLabel* lblRetainTime = nullptr;
  UpDownBox* udTime = nullptr;
  QLineEdit* edttime = nullptr;
  QLabel* lblSeconds = nullptr;
  QLabel* lblRetainNote = nullptr;
  QPushButton* btnSelectpic = nullptr;
  QPushButton* btnAllPic = nullptr;

  // Bottom: zoom and status.
  QFrame* pnlBottom = nullptr;
  QToolButton* btnZoomOut = nullptr;
  QSlider* tbZoom = nullptr;
  QToolButton* btnZoomIn = nullptr;
  QToolButton* btnActual = nullptr;
  QLabel* lblZoom = nullptr;
  QLabel* lblSlide = nullptr;
  QLabel* lblShow = nullptr;
  QProgressBar* pbView = nullptr;

  // Floating: the line widths.
  QFrame* pnlPixel = nullptr;
  QFrame* clbr6 = nullptr;
  QButtonGroup* grpLineWidths = nullptr;
  QToolButton* btnPixel1 = nullptr;
  QToolButton* btnPixel2 = nullptr;
  QToolButton* btnPixel4 = nullptr;
  QToolButton* btnPixel6 = nullptr;
  QToolButton* btnPixel8 = nullptr;
  QToolButton* btnPixel12 = nullptr;

  QTimer* tmrVisibleLeft = nullptr;
  // The recent projects under File > Reopen, and the project commands that use them.
  THistoryFiles* historyfile = nullptr;
  ProjectCommands* projectCommands = nullptr;

  // The page column: its controller, built with the window, takes the list's events.
  lc::PageList* FPageList = nullptr;
  void ievMleftImageSelect(int index);
  // The window caption and the application title back to the application title.
  void ResetCaption();
  // The pages no longer come from the project or the demo they were opened from (an
  // import, Remove All, the last page removed): the project file is forgotten, so that
  // Save Project asks for a name instead of writing over that project, the rows and
  // files that came with the demo go, and the caption is reset.
  void ForgetProjectFile();

  // PDF import: Import PDF and a PDF dropped on the window; both start from an empty book.
  void actOpenPDFExecute();
  void WMDropFiles(const QMimeData* drop);
  void ResetBook();
  // What an import counts the pages with, and how long it waits for the page renderer.
  std::function<TReaderPageCount(const QString&, const std::atomic<bool>*)> FImportPageCount = ReadPdfPageCount;
  TConnectorTimeouts FImportTimeouts;

  // ---- Annotation editor: the drawing tools, the mouse handling of the editor view,
  // zoom, the property tool bar and the edit commands of annotation objects.
  // (frmleafcast_tools.cpp, frmleafcast_view_events.cpp, frmleafcast_zoom.cpp,
  // frmleafcast_properties.cpp, frmleafcast_edit_commands.cpp, frmleafcast_annotation.cpp)
  void ConnectAnnotationEditor();
  // A page picture is loaded in the editor view, so there is something to draw on.
  bool PageShown() const;
  void ApplyDrawingDefaults();
  void actSelectExecute();
  void actTextExecute();
  void actBlurExecute();
  void actArrowHeaderExecute();
  void actLineExecute();
  void actRectangleExecute();
  void actOvalExecute();
  void actHighLightExecute();
  void actSequenceExecute();

  bool HitTestObject(int j, int X, int Y) const;
  void SelectObjectAt(int X, int Y);
  void ievPreviewMouseDown(Qt::MouseButton Button, int X, int Y);
  void ievPreviewMouseUp(Qt::MouseButton Button, int X, int Y);
  void ievPreviewNewObject(int h);
  void ievPreviewObjectMoveResize(int h);
  void ievPreviewObjectTextEdited(int h);
  void ievPreviewSelectObject();
  void ievPreviewProgress(int percent);
  void ievPreviewZoomIn(double zoom);
  void ievPreviewZoomOut(double zoom);

  void actZoomInExecute();
  void actZoomOutExecute();
  void actActualExecute();
  void tbZoomChange();

  void ShowObjectProperties(int h);
  void SetSelFontName(const QString& name);
  void SetSelFontSize(int height);
  void SetSelTextAlign(int index);
  void SetSelLineColor(int color);
  void SetSelLineWidth(int width);
  void SetSelBrushStyle(int index);
  void SetSelBrushColor(int color);
  void cbbFontNameChange(const QString& name);
  void udSizeClick();
  void btnFontSizeAddClick();
  void btnFontSizeDownClick();
  void cbbTextAlignChange(int index);
  void btnSetLineColorClick();
  void shpPenColorMouseDown();
  void btnSetLineWidthClick();
  void btnPixel1Click(int width);
  void actSelNextLineWidthExecute();
  void actSelPreviousLineWidthExecute();
  void cbbBrushStyleChange(int index);
  void btnSetBrushColorClick();

  void actSelectAllExecute();
  void actUnselectAllExecute();
  void actCopyExecute();
  void actCutExecute();
  void actPasteExecute();
  void actDeleteObjExecute();
  void actClearObjExecute();

  // The page entries of the editor view's objects, brought up to date from them.
  void RefreshVectItem(int h);
  void RefreshSelectedVectItems();
  void RefreshAllVectItems();
  // The editor view's objects made again from the shown page.
  void RebuildVectView();
  // ---- end of the annotation editor

 signals:
  // Files were dropped on the window; the drop is valid only during the call.
  void FilesDropped(const QMimeData* drop);
  // The demo label was clicked.
  void DemoRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateTopBar();
  void CreateLeftPanel();
  void CreateCenter();
  void CreateLeftTool();
  void CreateToolBar();
  void CreatePageTabs();
  void CreateRightPanel();
  void CreateBottomBar();
  void CreateLinePanel();
  void ConnectFrameHandlers();
  void ConnectViewerCommands();
  void CreatePageList();
  void ConnectEffectHandlers();
  void ConnectAttachmentHandlers();
  void ConnectImport();
  void OpenDroppedFiles(const QStringList& files);
  // Asks before a book with pages is replaced; the book is emptied only once the import has
  // its first page.
  bool MayReplaceBook();
  void ImportPdf(const QString& PdfPath, bool BusyCursor);
  // Makes the page pictures of the working folder into the book's pages, as a part of the
  // import's job, with the progress window counting them; answers how many went in.
  int AddImportedPages(TModalJob& job);
  void LayOutEditorOverlays();
  QToolButton* ImageButton(const char* name, QAction* action, const QIcon& icon, QWidget* parent);

  // The effect and transition time the panel stands for: a refused choice goes back to
  // them.
  struct EffectChoice {
    int Effect = -1;
    int TimeIndex = -1;
  };
  void KeepEffectChoice();
  void flsEffectPlayingChanged(bool playing);

  UserDialogs& FDialogs;
  QString FProgramFolder;
  EffectChoice FEffectInUse;
  // A page was selected while the preview played; it plays that page's effect next.
  bool FPreviewBehind = false;
  // Asks whether to save unsaved changes before the window closes: false keeps it open.
  bool MayClose();
  // The title shows whether the book has unsaved changes; brought up to date whenever
  // the window waits for input.
  void ShowModifiedMark();

  bool FShown = false;
  bool FClosed = false;
  bool FCloseWithoutQuestion = false;
  // The end of the program asked for by CloseWithoutQuestion.
  TProgramEnd* FProgramEnd = nullptr;
};

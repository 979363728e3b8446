#include "editor/mainwindow/frmleafcast.h"

#include "common/folder_tree.h"
#include "common/paths.h"
#include "common/private_folder.h"
#include "common/run_in_app_folder.h"
#include "common/translate_form.h"
#include "common/ui_strings.h"
#include "common/window_helpers.h"
#include "editor/commands/project_commands.h"
#include "editor/files/history_files.h"
#include "editor/jobs/copy_folder.h"
#include "editor/jobs/program_end.h"
#include "editor/publish/publish_target.h"
#include "editor/publish/run_leftovers.h"
#include "editor/settings/cd_settings.h"
#include "editor/settings/settings_problems.h"
#include "editor/widgets/app_title.h"
#include "platform/audio/qt_audio_components.h"
#include "platform/flash/movie_view.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/ui/user_dialogs.h"
#include "platform/vector/vect_view.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

constexpr std::size_t kSaveBeforeClosing = 44;
// The window's size at start, and its smallest where the screen's work area has room for it.
constexpr QSize kFormSize(1100, 717);

// Sub-folders of the working folder, in the order they are made.
struct WorkSubFolder {
  const char* Name;
  QString Tfrmleafcast::*Field;
};
const WorkSubFolder kWorkSubFolders[] = {
    {"files/normalpic", &Tfrmleafcast::FNormalPicDir}, {"files/attachment", &Tfrmleafcast::FAttachDir},
    {"files/modepic", &Tfrmleafcast::FModePicDir},     {"files/userconfig", &Tfrmleafcast::FUserConfigDir},
    {"files/logo", &Tfrmleafcast::FLogoDir},           {"files/backgroundmusic", &Tfrmleafcast::FMusicDir},
};

std::string Local(const QString& path) { return path.toStdString(); }

// The working folder below the user's data folder.
constexpr char kWorkBelowData[] = "Corvale/leafcast";

}  // namespace

Tfrmleafcast::Tfrmleafcast(UserDialogs& dialogs, const QString& programFolder)
    : QMainWindow(nullptr),
      FAudio(std::make_unique<lc::audio::QtAudioComponents>()),
      FDialogs(dialogs),
      FProgramFolder(programFolder) {
  setObjectName(QStringLiteral("frmleafcast"));
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  setMinimumSize(kFormSize);
  resize(kFormSize);

  CreateActions();
  CreateMenus();

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("pnlClient"));
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  CreateTopBar();
  CreateLeftPanel();
  CreateCenter();
  CreateRightPanel();
  CreateBottomBar();
  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  middle->addWidget(pnlLeft);
  middle->addWidget(pnlCenter, 5);
  middle->addWidget(pnlRight, 1);
  column->addWidget(pnlTop);
  column->addLayout(middle, 1);
  column->addWidget(pnlBottom);
  setCentralWidget(central);
  CreateLinePanel();

  FProgramEnd = new TProgramEnd(this);
  tmrVisibleLeft = new QTimer(this);
  tmrVisibleLeft->setObjectName(QStringLiteral("tmrVisibleLeft"));
  tmrVisibleLeft->setInterval(3000);

  ConnectFrameHandlers();
  ConnectViewerCommands();
  ConnectPublishCommands();
  CreatePageList();
  ConnectEffectHandlers();
  ConnectAttachmentHandlers();
  ConnectImport();

  historyfile = new THistoryFiles(FDialogs, this);
  historyfile->setObjectName(QStringLiteral("historyfile"));
  historyfile->IniKey = QStringLiteral("Leafcast History Files");
  historyfile->IniFile = QStringLiteral("History.ini");
  historyfile->SetParentMenu(mniReopen1);
  historyfile->Separator = TSeparatorStyle::sepBoth;
  projectCommands = new ProjectCommands(*this, *historyfile);
  ConnectAnnotationEditor();

  common::FitInWorkArea(this, kFormSize, kFormSize);

  FormCreate();
}

Tfrmleafcast::~Tfrmleafcast() {
  // A window destroyed without being closed (the program ended otherwise) still leaves
  // no working folder behind.
  if (!FClosed) FormClose();
}

void Tfrmleafcast::FormCreate() {
  ResetCaption();

  // A language file that cannot be applied leaves the design texts; start-up goes on.
  try {
    common::TranslateForm(this, common::LanguageFile);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
  }

  // The image buttons show their glyphs and hints only, whatever the language file says.
  for (QToolButton* button : {btnZoomOut, btnZoomIn, btnActual, btnSelect, btntext, btnblur, btnarrowhead, btnline,
                              btnRectangle, btnoval, btnHighLight, btnSequence, btnacture})
    button->setText(QString());

  pnlToolBar->hide();
  pnlLeftTool->hide();
  tbZoom->setValue(100);

  FThumbMouseDown = false;
  FHasProjectFile = false;
  FModified = false;
  FSequenceNo = 1;
  FStepList.ClearSteps();
  FCurrentStep = std::make_shared<lc::TStepItems>();
  FAttachmentLines.clear();
  FThumbList.clear();

  const std::string data = common::GetCommonAppDataFolder();
  FWorkDir = QString::fromStdString(data) + QLatin1Char('/') + QLatin1String(kWorkBelowData) + QLatin1Char('/');
  // A working folder that is not the user's own would be written into, and deleted at
  // the end, wherever it leads: the editor does not start on it.
  if (const std::string problem = CreateWorkFolder(data, kWorkBelowData); !problem.empty())
    throw std::runtime_error(problem);
  CreateWorkFolders();
  // An earlier run the program did not see to its end (killed, or the machine stopped) left
  // its scratch in the working folder, and maybe a hidden copy beside the last book.
  if (editor::GlobalSettings) {
    const editor::TcdSettings& settings = *editor::GlobalSettings;
    RemoveRunLeftovers(FWorkDir, PublishTarget(settings.FlashType, QString::fromStdString(settings.FlashSavePath),
                                               QString::fromStdString(settings.FlashName)));
  }

  FillFontList(cbbFontName);

  CopyFolder(Local(AppFile(QStringLiteral("effectpreview"))), Local(FWorkDir));

  flsEffect->SetMovie(FWorkDir + QStringLiteral("effectpreview/SlideShow.js"));
  flsEffect->Play();

  ShowDrawingDefaults();

  setAcceptDrops(true);

  UpdateObjectToolbar();
  UpdateToolActions();
  UpdateEditActions();
  UpdatePageActions();

  historyfile->LocalPath = FProgramFolder;
  historyfile->UpdateMenu();

  // Every command that changes the book sets FModified; looking once the window waits
  // for input catches them all.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &Tfrmleafcast::ShowModifiedMark);
}

void Tfrmleafcast::CreateWorkFolders() {
  for (const WorkSubFolder& sub : kWorkSubFolders) this->*sub.Field = FWorkDir + QString::fromLatin1(sub.Name);
  // Checked before anything is written into them.
  if (const std::string problem = WorkFoldersProblem(); !problem.empty()) throw std::runtime_error(problem);
  // Every start plays the viewer of this installation, whatever an earlier run left.
  const QString source = AppFile(QStringLiteral("Default/Presenter.js"));
  const QString movie = FWorkDir + QStringLiteral("Presenter.js");
  if (QFileInfo(source).isFile()) {
    QFile::remove(movie);
    QFile::copy(source, movie);
  }
}

std::string Tfrmleafcast::WorkFoldersProblem() const {
  const QString below = QLatin1String(kWorkBelowData) + QLatin1Char('/');
  if (!FWorkDir.endsWith(below)) return "The working folder \"" + Local(FWorkDir) + "\" cannot be used.";
  // Every folder from the data folder down is checked, so a link anywhere on the way counts.
  const std::string data = Local(FWorkDir.chopped(below.size() + 1));
  for (const WorkSubFolder& sub : kWorkSubFolders)
    if (std::string problem = CreateWorkFolder(data, std::string(kWorkBelowData) + "/" + sub.Name); !problem.empty())
      return problem;
  return {};
}

bool Tfrmleafcast::WorkFoldersUsable() {
  const std::string problem = WorkFoldersProblem();
  if (problem.empty()) return true;
  FDialogs.ShowMessage(this, QString::fromStdString(problem), QString::fromStdString(common::UiStrings[14]),
                       MessageButtons::Ok, MessageIcon::Warning);
  return false;
}

void Tfrmleafcast::FormShow() {
  pgc1->setCurrentIndex(0);
  lstEffectLists->setCurrentRow(1);
  KeepEffectChoice();
  pgc1->setTabVisible(pgc1->indexOf(tsCode), false);
  // Said once the window is up: a setting that fell back to its default unnoticed would
  // look like the editor forgetting it.
  if (editor::GlobalSettings)
    if (const std::string problems = editor::SettingsProblemsText(*editor::GlobalSettings); !problems.empty())
      QTimer::singleShot(0, this, [this, problems] {
        FDialogs.ShowMessage(this, QString::fromStdString(problems), QString::fromStdString(common::UiStrings[14]),
                             MessageButtons::Ok, MessageIcon::Warning);
      });
}

void Tfrmleafcast::FormClose() {
  FClosed = true;
  FStepList.ClearSteps();
  FCurrentStep.reset();
  FAttachmentLines.clear();
  FThumbList.clear();
  // The movie plays from the working folder; it goes first.
  flsEffect->SetMovie(QString());
  if (!FWorkDir.isEmpty() && QFileInfo(FWorkDir).isDir()) common::DeleteFolderTree(Local(FWorkDir));
}

void Tfrmleafcast::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!FShown) {
    FShown = true;
    FormShow();
    // The desktop adds its frame only now, a moment after the window shows; the window is
    // fitted again with it, so that the title bar does not push the bottom bar under a panel.
    for (const int wait : {0, 250})
      QTimer::singleShot(wait, this, [this] {
        if (!isMaximized() && !isFullScreen()) common::FitInWorkArea(this, kFormSize, kFormSize);
      });
  }
}

void Tfrmleafcast::closeEvent(QCloseEvent* event) {
  if (!FClosed && !FCloseWithoutQuestion && !MayClose()) {
    event->ignore();
    return;
  }
  if (!FClosed) FormClose();
  event->accept();
}

void Tfrmleafcast::CloseWithoutQuestion() {
  FCloseWithoutQuestion = true;
  FProgramEnd->Request();
}

bool Tfrmleafcast::HasUnsavedChanges() const {
  return ievMleft->imageCount() > 0 && (FModified || (!FHasProjectFile && !FDemoBook));
}

// Closing deletes the working folder, so the book's last chance is here.
bool Tfrmleafcast::MayClose() {
  if (!HasUnsavedChanges()) return true;
  const MessageAnswer answer =
      FDialogs.ShowMessage(this, QString::fromStdString(common::UiStrings[kSaveBeforeClosing]), ApplicationTitle(),
                           MessageButtons::YesNoCancel, MessageIcon::Question);
  if (answer == MessageAnswer::No) return true;
  if (answer != MessageAnswer::Yes) return false;
  try {
    return projectCommands->actSaveProjectExecute();
  } catch (const std::exception& error) {
    FDialogs.ShowMessage(this, QString::fromUtf8(error.what()), QString::fromUtf8(kAppTitle), MessageButtons::Ok,
                         MessageIcon::Error);
    return false;
  }
}

void Tfrmleafcast::ShowModifiedMark() {
  const QString kMark = QStringLiteral("[*]");
  const bool unsaved = !FClosed && HasUnsavedChanges();
  const QString title = windowTitle();
  if (unsaved && !title.endsWith(kMark))
    setWindowTitle(title + kMark);
  else if (!unsaved && title.endsWith(kMark))
    setWindowTitle(title.chopped(kMark.size()));
  if (isWindowModified() != unsaved) setWindowModified(unsaved);
}

void Tfrmleafcast::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void Tfrmleafcast::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void Tfrmleafcast::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasUrls()) return;
  event->acceptProposedAction();
  emit FilesDropped(event->mimeData());
}

void Tfrmleafcast::mniExit1Click() { close(); }

void Tfrmleafcast::mniHelp2Click() { common::RunInAppFolder(kProductPageUrl); }

void Tfrmleafcast::SpeedButton1Click() { common::RunInAppFolder(kProductPageUrl); }

void Tfrmleafcast::mniabout1Click() { common::RunInAppFolder(kHomePageUrl); }

void Tfrmleafcast::mniContactus1Click() { common::RunInAppFolder(kContactPageUrl); }

void Tfrmleafcast::btnfitClick() {
  ievPreview->setZoom(100);
  lblZoom->setText(QStringLiteral("100%"));
  tbZoom->setValue(100);
}

void Tfrmleafcast::ArmVisibleLeft() {
  if (!tmrVisibleLeft->isActive()) tmrVisibleLeft->start();
}

void Tfrmleafcast::ievMleftMouseMove() { ArmVisibleLeft(); }

void Tfrmleafcast::pnlRightMouseMove() { ArmVisibleLeft(); }

void Tfrmleafcast::pgc1MouseMove() { ArmVisibleLeft(); }

void Tfrmleafcast::clbr6MouseMove() { tmrVisibleLeft->stop(); }

void Tfrmleafcast::ievPreviewMouseMove() {
  if (!pnlPixel->isHidden()) pnlPixel->hide();
  if (pnlLeftTool->isHidden()) pnlLeftTool->show();
  tmrVisibleLeft->stop();
}

void Tfrmleafcast::ievPreviewMouseLeave() {
  RefreshAllVectItems();
  ArmVisibleLeft();
}

void Tfrmleafcast::tmrVisibleLeftTimer() {
  tmrVisibleLeft->stop();
  if (!pnlLeftTool->isHidden()) pnlLeftTool->hide();
  if (ievMleft->imageCount() == 0) {
    if (lbdemo->isHidden()) lbdemo->show();
  } else if (!lbdemo->isHidden()) {
    lbdemo->hide();
  }
}

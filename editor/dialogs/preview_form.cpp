/*
 * Builds the preview dialog's fixed layout in code, points its movie view at the book in the
 * working folder's "Preview" folder and starts it playing. Each time the program itself shows the
 * dialog, the narrow side panel is hidden. The constructor runs BuildForm before FormCreate
 * because FormCreate uses flsPreview.
 */
#include "editor/dialogs/preview_form.h"

#include "common/translate_form.h"
#include "common/ui_strings.h"
#include "editor/publish/publish_names.h"
#include "platform/flash/movie_view.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>

namespace {

// Sets the object name and returns the same pointer with its own type, so a widget can be created,
// named and stored in one expression.
template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

}  // namespace

TfrmPreview::TfrmPreview(const QString& FWorkDir, QWidget* parent) : QDialog(parent) {
  BuildForm();
  FormCreate(FWorkDir);
}

void TfrmPreview::BuildForm() {
  setObjectName(QStringLiteral("frmPreview"));
  setWindowTitle(QStringLiteral("Preview"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(QFont(QStringLiteral("Tahoma"), font().pointSize()));
  setFixedSize(799, 580);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  pnl1 = Named(new QWidget(this), "pnl1");
  pnl1->setFixedWidth(2);
  scrlbxTemplate = Named(new QScrollArea(pnl1), "scrlbxTemplate");
  scrlbxTemplate->setGeometry(0, 0, 2, 580);
  layout->addWidget(pnl1);

  pnl2 = Named(new QWidget(this), "pnl2");
  layout->addWidget(pnl2, 1);
  grp1 = Named(new QGroupBox(QStringLiteral("Template Preview"), pnl2), "grp1");
  grp1->setGeometry(10, 4, 779, 530);
  flsPreview = Named(new MovieView(grp1), "flsPreview");
  flsPreview->setGeometry(10, 20, 760, 499);
  btnOK = Named(new QPushButton(QStringLiteral("OK"), pnl2), "btnOK");
  btnOK->setGeometry(709, 542, 80, 30);
  btnOK->setDefault(true);
  connect(btnOK, &QPushButton::clicked, this, &TfrmPreview::btnOKClick);
}

void TfrmPreview::FormCreate(const QString& FWorkDir) {
  common::TranslateForm(this, common::LanguageFile);
  // The path is joined by plain concatenation, so FWorkDir must end in "/": "/w/" gives
  // "/w/Preview/" followed by kPresenterFileName.
  flsPreview->SetMovie(FWorkDir + QStringLiteral("Preview/") + QLatin1String(kPresenterFileName));
  flsPreview->Play();
}

void TfrmPreview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, such as a restore after minimising; only
  // the program's own show runs FormShow.
  if (!event->spontaneous()) FormShow();
}

void TfrmPreview::FormShow() {
  // The template list of the panel has no use in the editor's preview.
  pnl1->hide();
}

void TfrmPreview::btnOKClick() { done(QDialog::Accepted); }

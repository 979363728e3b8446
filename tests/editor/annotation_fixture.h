#pragma once

#include "editor/book/step_items.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/vector/vect_view.h"
#include "tests/editor/main_window_fixture.h"
#include "tests/platform/vector/view_events.h"

#include <QImage>

#include <memory>
#include <ostream>

// Texts in failure messages, readable.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// The editor shown with one page of the book in its editor view, as choosing the
// page in the page list shows it: a 400 x 300 page picture in the working folder
// (dark and light stripes on its left half, white on its right), its step current,
// its objects in the view. The view has the keyboard focus.
class AnnotationFixture : public MainWindowFixture {
protected:
  Tfrmleafcast& StartWithPage() {
    Tfrmleafcast& form = Start();
    form.resize(1100, 717);
    form.show();
    FPage = AddPage(form, QStringLiteral("1.png"));
    ShowPage(form, FPage);
    form.ievPreview->setFocus();
    return form;
  }

  static std::shared_ptr<lc::TStepItems> AddPage(Tfrmleafcast& form, const QString& name) {
    QImage picture(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        picture.setPixelColor(x, y, x < 200 && (y / 10) % 2 ? QColor(40, 40, 40) : QColor(255, 255, 255));
    const QString path = form.FNormalPicDir + QStringLiteral("/") + name;
    picture.save(path);
    auto step = std::make_shared<lc::TStepItems>();
    step->FPath = path;
    form.FStepList.AddStep(step);
    form.ievMleft->appendImage(path);
    form.UpdateToolActions();
    form.UpdatePageActions();
    return step;
  }

  static void ShowPage(Tfrmleafcast& form, const std::shared_ptr<lc::TStepItems>& step) {
    form.FCurrentStep = step;
    form.FCurrentImage = step->FPath;
    form.ievPreview->document().removeAllObjects();
    form.ievPreview->loadPicture(step->FPath);
    step->ApplyToVect(form.ievPreview->document());
    form.ievPreview->setZoom(100);
    form.ievPreview->refresh();
    form.UpdateEditActions();
  }

  lc::VectView& View() { return *FForm->ievPreview; }
  lc::VectDocument& Doc() { return FForm->ievPreview->document(); }
  QWidget* Surface() { return FForm->ievPreview->viewport(); }
  QPointF At(double x, double y) { return View().pageToView(QPointF(x, y)); }
  lc::VectObject& Object(int position) { return Doc().object(Doc().handleAt(position)); }

  // Draws one object with a tool, as the user drags it out on the page.
  void Draw(QAction* tool, QPointF fromPage, QPointF toPage) {
    tool->trigger();
    view_events::Drag(Surface(), At(fromPage.x(), fromPage.y()), At(toPage.x(), toPage.y()));
  }

  std::shared_ptr<lc::TStepItems> FPage;
};

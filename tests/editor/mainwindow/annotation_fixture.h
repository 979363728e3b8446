#pragma once

#include "editor/book/step_items.h"
#include "editor/mainwindow/page_list.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/vector/vect_view.h"
#include "tests/editor/mainwindow/main_window_fixture.h"
#include "tests/platform/vector/view_events.h"

#include <QImage>

#include <memory>
#include <ostream>
#include <vector>

// Texts in failure messages, readable.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// The editor shown with a page of the book chosen in the page list: a 400 x 300 page
// picture in the working folder (dark and light stripes on its left half, white on
// its right), holding the given objects. The editor view has the keyboard focus.
class AnnotationFixture : public MainWindowFixture {
 protected:
  Tfrmleafcast& StartWithPage(const std::vector<std::shared_ptr<lc::TvectItem>>& items = {}) {
    Tfrmleafcast& form = Start();
    form.show();
    FPage = AddPage(form, QStringLiteral("1.png"));
    for (const auto& item : items) FPage->AddVect(item);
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
    std::shared_ptr<lc::TStepItems> step = form.FPageList->AppendPage(path);
    form.UpdateToolActions();
    form.UpdatePageActions();
    return step;
  }

  // Chooses the page in the page list, as the user's click does.
  static void ShowPage(Tfrmleafcast& form, const std::shared_ptr<lc::TStepItems>& step) {
    for (int index = 0; index < form.FStepList.StepCount(); ++index)
      if (form.FStepList.GetStep(index) == step) form.ievMleftImageSelect(index);
    form.ievPreview->setZoom(100);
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

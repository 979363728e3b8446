// Every text a window shows can be replaced by a language file: it belongs to a component
// with a name of its own, and the property the language file gives that name reaches it.
#include "common/translate_form.h"
#include "editor/dialogs/advanced_output_dialog.h"
#include "editor/dialogs/attachments_dialog.h"
#include "editor/dialogs/option_dialog.h"
#include "editor/dialogs/preview_form.h"
#include "editor/dialogs/publish_dialog.h"
#include "editor/dialogs/record_audio_dialog.h"
#include "platform/thumbs/thumb_list_view.h"
#include "tests/editor/dialogs/fake_audio.h"
#include "tests/editor/mainwindow/main_window_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>

namespace {

// One text on show: the component a language file names for it, the property that sets
// it, and how to read it back.
struct ShownText {
  QObject* Component;
  const char* Property;
  std::function<QString()> Read;
};

constexpr char kProbe[] = "Translated";

void CollectTexts(QObject* o, std::vector<ShownText>& texts) {
  const auto add = [&](QObject* component, const char* property, std::function<QString()> read) {
    if (!read().isEmpty()) texts.push_back({component, property, std::move(read)});
  };
  if (auto* w = qobject_cast<QWidget*>(o)) {
    add(w, "Hint", [w] { return w->toolTip(); });
    if (w->isWindow()) add(w, "Caption", [w] { return w->windowTitle(); });
  }
  // A menu's own entry in its parent menu shows the menu's title, which the menu carries.
  if (auto* a = qobject_cast<QAction*>(o); a && a->menu<QMenu*>()) return;
  if (auto* a = qobject_cast<QAction*>(o)) {
    add(a, "Caption", [a] { return a->text(); });
    add(a, "Hint", [a] { return a->toolTip() == QAction(a->text()).toolTip() ? QString() : a->toolTip(); });
  } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
    add(b, "Caption", [b] { return b->text(); });
  } else if (auto* l = qobject_cast<QLabel*>(o)) {
    add(l, "Caption", [l] { return l->text(); });
  } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
    add(g, "Caption", [g] { return g->title(); });
  } else if (auto* m = qobject_cast<QMenu*>(o)) {
    add(m, "Caption", [m] { return m->title(); });
  } else if (auto* t = qobject_cast<QTabWidget*>(o)) {
    for (int i = 0; i < t->count(); ++i) {
      QWidget* page = t->widget(i);
      add(page, "Caption", [t, page] { return t->tabText(t->indexOf(page)); });
    }
  } else if (auto* c = qobject_cast<QComboBox*>(o); c && !c->isEditable()) {
    add(c, "Items", [c] { return c->count() > 0 ? c->itemText(0) : QString(); });
  } else if (auto* list = qobject_cast<QListWidget*>(o)) {
    add(list, "Items", [list] { return list->count() > 0 ? list->item(0)->text() : QString(); });
  } else if (auto* tree = qobject_cast<QTreeWidget*>(o)) {
    add(tree, "Columns", [tree] { return tree->headerItem()->text(0); });
  }
}

// Each text of `form` whose component a language file cannot reach, as "what: text".
QStringList UnreachableTexts(QWidget* form) {
  std::vector<ShownText> texts;
  CollectTexts(form, texts);
  for (QObject* child : form->findChildren<QObject*>()) {
    // Qt's own inner parts (the edit of a spin box and the like) carry no text of ours.
    if (!child->objectName().startsWith(QLatin1String("qt_"))) CollectTexts(child, texts);
  }
  QStringList unreachable;
  for (const ShownText& text : texts) {
    const QString shown = text.Read();
    const QString what = QString::fromLatin1(text.Component->metaObject()->className()) + " \"" +
                         text.Component->objectName() + "\" " + text.Property + ": " + shown;
    const std::string name = text.Component->objectName().toStdString();
    if (name.empty() || common::FindFormComponent(form, name) != text.Component) {
      unreachable << what;
      continue;
    }
    common::SetPropertyText(text.Component, text.Property, kProbe);
    if (!text.Read().startsWith(QLatin1String(kProbe))) unreachable << what + " (not set by its property)";
  }
  return unreachable;
}

class FormTextsTest : public MainWindowFixture {
 protected:
  editor::TcdSettings& Settings() { return *editor::GlobalSettings; }
};

}  // namespace

TEST_F(FormTextsTest, EveryTextOfEveryWindowCanBeTranslated) {
  InstallViewer();
  InstallDefaultPictures();
  Tfrmleafcast& main = StartWithBook();
  const QString program = QString::fromStdString(AppDir() + "/");
  fake_audio::Components audio;

  TfrmAttachments attachments(&main, FDialogs);
  TfrmPreview preview(main.FWorkDir);
  TfrmOption option(Settings(), FDialogs, program, main.FLogoDir);
  TfrmAdvanced advancedHtml(Settings(), FDialogs, false);
  TfrmAdvanced advancedExe(Settings(), FDialogs, true);
  TfrmPublish publish(Settings(), FDialogs, [](const QString&) {});
  TfrmRecordAudio record(
      RecordAudioContext{main.FStepList, *main.ievMleft, main.FMusicDir, [](int) {}, FDialogs, audio, &main});
  for (QWidget* form : std::initializer_list<QWidget*>{&main, &attachments, &preview, &option, &advancedHtml,
                                                       &advancedExe, &publish, &record}) {
    const QStringList unreachable = UnreachableTexts(form);
    EXPECT_TRUE(unreachable.isEmpty()) << form->objectName().toStdString() << ":\n"
                                       << unreachable.join('\n').toStdString();
  }
}

/*
 * Applies a language file to a form. The [Font] section sets layout direction, font size and
 * family and a CharSet property. Then each "Component.Property=value" line in the section named
 * after the form is routed through SetPropertyText to a setter chosen by the component's Qt class.
 * Components and property names are matched without case, and properties or classes with no setter
 * are silently ignored.
 */
#include "common/translate_form.h"

#include "common/language_file.h"
#include "common/text_helpers.h"
#include "platform/ascii_case.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBox>
#include <QTreeWidget>

#include <charconv>
#include <functional>

namespace common {

namespace {

// The explicit length matters because a string_view need not end in NUL.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QStringList SplitList(std::string_view value) {
  QStringList items;
  // Here "||" separates items instead of breaking lines. For example, `One||"Two||Three"` gives
  // "One" and "Two||Three", and a backslash makes the next character literal.
  for (const std::string& item : SplitQuoted(value, "||", '\\', "\"")) items << QString::fromStdString(item);
  return items;
}

bool ParseInt(std::string_view text, int& value) {
  text = platform::TrimControl(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars rejects a leading '+', hence the removal above. The whole text must be consumed, so
  // " +40 " gives 40, while "12px" or an out-of-range number fails.
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// A page of a tab widget or tool box shows its caption on the tab, not in itself.
bool SetPageCaption(QWidget* page, const QString& text) {
  QWidget* stack = page->parentWidget();
  if (stack == nullptr) return false;
  // A tab page's parent is the tab widget's internal QStackedWidget, so the tab widget is the
  // page's grandparent.
  if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()); tabs && qobject_cast<QStackedWidget*>(stack)) {
    const int index = tabs->indexOf(page);
    if (index >= 0) {
      tabs->setTabText(index, text);
      return true;
    }
  }
  // The search climbs to the nearest QToolBox only. If that box does not hold `page`, the search
  // stops without trying outer boxes.
  for (QWidget* w = stack; w != nullptr; w = w->parentWidget()) {
    if (auto* box = qobject_cast<QToolBox*>(w)) {
      const int index = box->indexOf(page);
      if (index >= 0) {
        box->setItemText(index, text);
        return true;
      }
      break;
    }
  }
  return false;
}

void SetCaption(QObject* c, const QString& text) {
  // QAction is not a QWidget, and the label, group box and menu branches must come before the
  // generic widget branch, or those widgets would be treated as pages.
  if (auto* a = qobject_cast<QAction*>(c))
    a->setText(text);
  else if (auto* b = qobject_cast<QAbstractButton*>(c))
    b->setText(text);
  else if (auto* l = qobject_cast<QLabel*>(c))
    l->setText(text);
  else if (auto* g = qobject_cast<QGroupBox*>(c))
    g->setTitle(text);
  else if (auto* m = qobject_cast<QMenu*>(c))
    m->setTitle(text);
  else if (auto* w = qobject_cast<QWidget*>(c)) {
    // Other widgets take a caption only as a tab or tool box page. Otherwise the text is dropped.
    if (w->isWindow() || qobject_cast<QDockWidget*>(w))
      w->setWindowTitle(text);
    else
      SetPageCaption(w, text);
  }
}

void SetHint(QObject* c, const QString& text) {
  if (auto* a = qobject_cast<QAction*>(c))
    a->setToolTip(text);
  else if (auto* w = qobject_cast<QWidget*>(c))
    w->setToolTip(text);
}

void SetText(QObject* c, const QString& text) {
  if (auto* a = qobject_cast<QAction*>(c))
    a->setText(text);
  else if (auto* e = qobject_cast<QLineEdit*>(c))
    e->setText(text);
  else if (auto* b = qobject_cast<QAbstractButton*>(c))
    b->setText(text);
  else if (auto* l = qobject_cast<QLabel*>(c))
    l->setText(text);
  else if (auto* p = qobject_cast<QPlainTextEdit*>(c))
    p->setPlainText(text);
  else if (auto* t = qobject_cast<QTextEdit*>(c))
    t->setPlainText(text);
  else if (auto* cb = qobject_cast<QComboBox*>(c))
    cb->setCurrentText(text);
}

void SetLines(QObject* c, const QStringList& lines) {
  if (auto* p = qobject_cast<QPlainTextEdit*>(c))
    p->setPlainText(lines.join('\n'));
  else if (auto* t = qobject_cast<QTextEdit*>(c))
    t->setPlainText(lines.join('\n'));
}

void SetTreeNodes(QTreeWidget* tree, const QStringList& texts) {
  int index = 0;
  // The lambda is held in a std::function so it can call itself. It visits nodes depth first in
  // display order and sets column 0 only. It stops once the texts run out, and extra texts are
  // ignored.
  std::function<void(QTreeWidgetItem*)> visit = [&](QTreeWidgetItem* item) {
    if (index >= texts.size()) return;
    item->setText(0, texts[index++]);
    for (int i = 0; i < item->childCount(); ++i) visit(item->child(i));
  };
  for (int i = 0; i < tree->topLevelItemCount(); ++i) visit(tree->topLevelItem(i));
}

void SetItems(QObject* c, const QStringList& items) {
  if (auto* combo = qobject_cast<QComboBox*>(c)) {
    const int current = combo->currentIndex();
    combo->clear();
    combo->addItems(items);
    // The previous selection is restored only when its index still exists in the new list.
    if (current >= 0 && current < combo->count()) combo->setCurrentIndex(current);
  } else if (auto* list = qobject_cast<QListWidget*>(c)) {
    list->clear();
    list->addItems(items);
  } else if (auto* tree = qobject_cast<QTreeWidget*>(c)) {
    SetTreeNodes(tree, items);
  } else if (auto* group = qobject_cast<QGroupBox*>(c)) {
    const auto radios = group->findChildren<QRadioButton*>();
    // Radio buttons are paired with items by their order in findChildren, and extras on either
    // side are left as they are.
    for (int i = 0; i < radios.size() && i < items.size(); ++i) radios[i]->setText(items[i]);
  }
}

void SetColumns(QObject* c, const QStringList& captions) {
  if (auto* tree = qobject_cast<QTreeWidget*>(c)) {
    for (int i = 0; i < captions.size() && i < tree->columnCount(); ++i) tree->headerItem()->setText(i, captions[i]);
  } else if (auto* table = qobject_cast<QTableWidget*>(c)) {
    for (int i = 0; i < captions.size() && i < table->columnCount(); ++i) {
      // A table column has no header item until one is set, so one is created before its text is
      // written.
      if (table->horizontalHeaderItem(i) == nullptr) table->setHorizontalHeaderItem(i, new QTableWidgetItem);
      table->horizontalHeaderItem(i)->setText(captions[i]);
    }
  }
}

void SetGeometryPart(QWidget* w, std::string_view part, int value) {
  if (platform::SameText(part, "Left"))
    w->move(value, w->y());
  else if (platform::SameText(part, "Top"))
    w->move(w->x(), value);
  else if (platform::SameText(part, "Width"))
    w->resize(value, w->height());
  else
    w->resize(w->width(), value);
}

// Modes 1 and 2 give right to left; 0 and 3 give left to right.
Qt::LayoutDirection DirectionOf(int biDiMode) {
  // 3 reads right to left but keeps the layout; Qt orders the text of each line itself.
  return biDiMode == 1 || biDiMode == 2 ? Qt::RightToLeft : Qt::LeftToRight;
}

}  // namespace

QObject* FindFormComponent(QWidget* form, std::string_view name) {
  // An empty name or the form's own name selects the form itself. Otherwise the first descendant
  // in findChildren order with a matching name wins.
  if (name.empty() || platform::SameText(name, form->objectName().toStdString())) return form;
  for (QObject* child : form->findChildren<QObject*>())
    if (platform::SameText(name, child->objectName().toStdString())) return child;
  return nullptr;
}

// Returns false only for a geometry property whose value is no integer. Unknown properties and
// non-widget components count as done.
bool SetPropertyText(QObject* component, std::string_view propName, std::string_view value) {
  const auto is = [&](std::string_view name) { return platform::SameText(propName, name); };
  if (is("Caption"))
    SetCaption(component, Q(ExpandLineBreaks(value)));
  else if (is("Hint"))
    SetHint(component, Q(ExpandLineBreaks(value)));
  else if (is("Text"))
    SetText(component, Q(ExpandLineBreaks(value)));
  else if (is("Items"))
    SetItems(component, SplitList(value));
  else if (is("Lines"))
    SetLines(component, SplitList(value));
  else if (is("Columns"))
    SetColumns(component, SplitList(value));
  else if (is("Left") || is("Top") || is("Width") || is("Height")) {
    auto* widget = qobject_cast<QWidget*>(component);
    if (widget == nullptr) return true;
    int number = 0;
    if (!ParseInt(value, number)) return false;
    SetGeometryPart(widget, propName, number);
  }
  return true;
}

void ApplyFontCharset(QObject* owner, const QWidget* form) {
  const QVariant charset = form->property("CharSet");
  // Only widgets that exist now get the property; widgets created later do not.
  for (QWidget* w : owner->findChildren<QWidget*>()) w->setProperty("CharSet", charset);
}

bool TranslateForm(QWidget* form, const std::string& languageFile) {
  const platform::IniFile ini = OpenLanguageFile(languageFile);
  // -1, an empty name and mode 0 are the defaults when a key is missing. The first two leave the
  // font untouched.
  const int size = ini.ReadInteger("Font", "Size", -1);
  const std::string name = ini.ReadString("Font", "Name", "");
  const std::uint8_t charset = CharsetFromName(ini.ReadString("Font", "CharSet", ""));
  const int biDiMode = ini.ReadInteger("Font", "BiDiMode", 0);

  // A BiDiMode outside 0..3 leaves both directions as they were. Otherwise the whole application
  // changes direction, not just this form.
  if (biDiMode >= 0 && biDiMode <= 3) {
    QGuiApplication::setLayoutDirection(DirectionOf(biDiMode));
    form->setLayoutDirection(DirectionOf(biDiMode));
  }
  QFont font = form->font();
  if (size > 0) font.setPointSize(size);
  if (!name.empty()) {
    // The installed family's own spelling is used. A name that matches no installed family leaves
    // the family unchanged.
    for (const QString& family : QFontDatabase::families()) {
      if (platform::SameText(family.toStdString(), name)) {
        font.setFamily(family);
        break;
      }
    }
  }
  form->setFont(font);
  form->setProperty("CharSet", charset);

  for (const std::string& line : ini.ReadSectionLines(form->objectName().toStdString())) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    // Only the first '=' splits key from value, so values may contain '='. "btnOk.Caption" gives
    // two parts, while "Form1.Panel.Caption" gives three and is skipped.
    const std::vector<std::string> parts =
        SplitQuoted(platform::TrimControl(std::string_view(line).substr(0, equals)), ".", '\\', "\"");
    if (parts.size() != 2 || parts[1].empty()) continue;
    QObject* target = FindFormComponent(form, parts[0]);
    if (target == nullptr) continue;
    // Trimmed only: quotes in the value are the list syntax's own.
    if (!SetPropertyText(target, parts[1], platform::TrimControl(std::string_view(line).substr(equals + 1))))
      qWarning("%s: [%s] %s: not a number", languageFile.c_str(), qPrintable(form->objectName()), line.c_str());
  }

  ApplyFontCharset(form, form);
  return true;
}

}  // namespace common

// Edits of the editor view beyond the mouse: whole-selection changes, the clipboard
// and typing into a text box.
#include "platform/vector/vect_view.h"

#include "platform/vector/vect_clipboard.h"
#include "platform/vector/vect_color.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>

namespace lc {

void VectView::selectAll() {
  m_document.selectAll();
  // The signal fires only if the selection really changed.
  reportSelectionChange();
  viewport()->update();
}

void VectView::unselectAll() {
  m_document.unselectAll();
  reportSelectionChange();
  viewport()->update();
}

void VectView::copySelection() const {
  std::vector<VectObject> objects;
  // Walks positions rather than the selection, so the clipboard gets the objects in drawing order.
  for (int position = 0; position < m_document.objectCount(); ++position) {
    const int handle = m_document.handleAt(position);
    if (m_document.isSelected(handle)) objects.push_back(m_document.object(handle));
  }
  // An empty selection leaves the clipboard as it was.
  if (!objects.empty()) WriteVectClipboard(objects);
}

QList<int> VectView::pasteObjects(QPoint offset) {
  const std::vector<VectObject> objects = ReadVectClipboard();
  QList<int> pasted;
  // An empty read leaves both the objects and the selection untouched.
  if (objects.empty()) return pasted;
  m_document.unselectAll();
  // Each object is taken by value, so the offset is applied to a copy.
  for (VectObject o : objects) {
    // MovedCorners keeps the pasted positions within ±kMaxVectCoordinate.
    const VectCorners c = MovedCorners(CornersOf(o), offset.x(), offset.y());
    o.setCorners(c.x1, c.y1, c.x2, c.y2);
    const int handle = m_document.addObjectCopy(o);
    m_document.select(handle);
    pasted.append(handle);
  }
  reportSelectionChange();
  refresh();
  return pasted;
}

void VectView::editText(int handle) {
  // An editor that is already open keeps its text before the next one opens.
  if (isEditingText()) endTextEdit(true);
  if (!m_document.contains(handle) || m_document.object(handle).kind() != VectKind::TextBox) return;
  const VectObject& o = m_document.object(handle);
  auto* editor = new QPlainTextEdit(viewport());
  editor->setObjectName(QStringLiteral("vectTextEditor"));
  editor->setFrameShape(QFrame::NoFrame);
  editor->setPlainText(o.text());
  QPalette colours = editor->palette();
  // The editor takes the box's colours: text in the line colour, and a background of the solid
  // fill or white.
  colours.setColor(QPalette::Text, ColorFromRgbValue(o.lineColor()));
  colours.setColor(QPalette::Base,
                   o.brushStyle() == VectFill::Solid ? ColorFromRgbValue(o.brushColor()) : QColor(Qt::white));
  editor->setPalette(colours);
  // eventFilter watches this editor for focus loss, Escape and Ctrl+Enter.
  editor->installEventFilter(this);
  m_textEditor = editor;
  m_textHandle = handle;
  // Remembers the object's user data pointer, so endTextEdit can tell whether the same object
  // still sits at this handle.
  m_textOwnerLink = o.userData().get();
  placeTextEditor();
  editor->show();
  editor->setFocus(Qt::OtherFocusReason);
  // Selects all the text, so typing replaces it.
  editor->selectAll();
}

// The editor stays over its box, at the box's size and font, whatever the zoom
// and scroll position.
void VectView::placeTextEditor() {
  if (!isEditingText() || !m_document.contains(m_textHandle)) return;
  const VectObject& o = m_document.object(m_textHandle);
  const QPointF topLeft = pageToView(QPointF(o.rect().topLeft()));
  const QPointF bottomRight = pageToView(QPointF(o.rect().x() + o.width(), o.rect().y() + o.height()));
  m_textEditor->setGeometry(QRectF(topLeft, bottomRight).toAlignedRect());
  QFont font(o.fontName());
  // The font scales with the zoom; abs allows a negative font height, and the size is at least 1.
  // A height of -20 at 150% gives 30 pixels.
  font.setPixelSize(std::max(1, int(std::lround(std::abs(o.fontHeight()) * m_zoom / 100.0))));
  m_textEditor->setFont(font);
}

void VectView::endTextEdit(bool keep) {
  if (!isEditingText()) return;
  QPlainTextEdit* editor = m_textEditor;
  // Clearing the pointer first makes isEditingText false, so a nested call, such as one from the
  // focus loss that hide can cause, returns at once.
  m_textEditor.clear();
  editor->removeEventFilter(this);
  // The text is read before the editor is scheduled for deletion.
  const QString text = editor->toPlainText();
  editor->hide();
  // deleteLater, because this can run inside the editor's own event dispatch through eventFilter.
  editor->deleteLater();
  const int handle = std::exchange(m_textHandle, VectDocument::kNoHandle);
  // The objects may have been made again meanwhile; the text goes only into the
  // box it was typed for.
  if (!keep || !m_document.contains(handle)) return;
  VectObject& o = m_document.object(handle);
  // Unchanged text writes nothing and emits no signal.
  if (o.kind() != VectKind::TextBox || o.userData().get() != m_textOwnerLink || o.text() == text) return;
  o.setText(text);
  viewport()->update();
  emit objectTextEdited(handle);
}

bool VectView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_textEditor) {
    if (event->type() == QEvent::FocusOut) {
      // Focus leaving the editor keeps the typed text.
      endTextEdit(true);
    } else if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Escape discards the text, hands focus back to the view and consumes the key.
      if (key->key() == Qt::Key_Escape) {
        endTextEdit(false);
        setFocus(Qt::OtherFocusReason);
        return true;
      }
      // Only Ctrl with Return or Enter ends typing; plain Return reaches the editor as a new line.
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)) {
        endTextEdit(true);
        setFocus(Qt::OtherFocusReason);
        return true;
      }
    }
  }
  return QAbstractScrollArea::eventFilter(watched, event);
}

}  // namespace lc

#pragma once

#include "platform/thumbs/thumb_geometry.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QString>
#include <QTimer>

#include <vector>

namespace lc {

struct ThumbTextStyle {
  bool bold = false;
  QColor color = Qt::black;
  QColor background;  // none when invalid
};

// One thumbnail: a scaled copy of a picture file and three texts around it.
struct ThumbItem {
  QImage picture;
  QString fileName;
  QString topText;
  QString bottomText;
  QString infoText;
  ThumbTextStyle topStyle;
  ThumbTextStyle bottomStyle;
  ThumbTextStyle infoStyle;
  quint64 id = 0;  // follows the thumbnail through moves, for the selection
};

// A picture's thumbnail for a box of the list: read scaled down to fit it (never enlarged),
// turned upright as the file says; empty for no file or one that cannot be read. Reading
// scaled lets the picture's decoder skip most of the pixels. Safe on any thread.
QImage LoadThumbPicture(const QString& fileName, QSize box);

// A vertical list of picture thumbnails with multiple selection. Dragging is the
// list's own: a left press followed by a move of dragThreshold pixels starts it,
// moves report dragOver, the release reports dragDrop, and leaving the list ends it
// with dragEnded. Near the top or bottom edge a timer scrolls one line per tick.
class ThumbListView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  static constexpr int kDragThreshold = 10;
  static constexpr int kScrollZone = 40;
  static constexpr int kAutoScrollInterval = 200;
  static constexpr int kSelectionWidth = 3;

  explicit ThumbListView(QWidget* parent = nullptr);

  const ThumbGeometry& thumbGeometry() const { return m_geometry; }
  void setThumbGeometry(const ThumbGeometry& geometry);

  int imageCount() const { return int(m_items.size()); }
  // Loads the picture scaled to the thumbnail size; a file that cannot be read
  // still gets a (blank) thumbnail, so thumbnails and pages stay one to one.
  void appendImage(const QString& fileName);
  void insertImage(int index, const QString& fileName);
  // Empty for an index outside the list.
  QString imageFileName(int index) const;
  // Throws std::out_of_range outside the list. Changes made here show at the next
  // drawing, which is what beforeImageDraw handlers rely on.
  ThumbItem& item(int index);
  // The thumbnail that takes the removed one's place (or the new last one) becomes
  // the selected one, without a selection event.
  void removeImage(int index);
  // Takes the thumbnail at `from` out and inserts it at `to`; `to` at or past the
  // end puts it last. Selected thumbnails stay selected wherever they go.
  void moveImage(int from, int to);
  void clear();

  // The selected thumbnail (the one chosen last), or -1.
  int selectedIndex() const;
  // All selected thumbnails by their current positions, in selection order.
  std::vector<int> selectedIndices() const;
  // Makes one thumbnail the only selected one and raises no selection event.
  void selectWithoutEvent(int index);
  // Makes a thumbnail the selected one without an event; others chosen with it
  // (Ctrl or Shift) stay selected, so that they can be dragged together.
  void makeCurrentWithoutEvent(int index);

  int insertionIndex(QPoint viewportPos) const;
  // The red line that shows where a drop goes; -1 hides it.
  void setInsertionMark(int index);
  int insertionMark() const { return m_insertionMark; }
  bool isDragging() const { return m_dragging; }
  // A drag held near an edge scrolls the list one line per tick while this is true.
  bool isAutoScrolling() const { return m_autoScroll.isActive(); }
  void scrollLines(int lines);
  QPoint scrollOffset() const;

 signals:
  void imageSelect(int index);
  void beforeImageDraw(int index);
  void dragOver(QPoint pos);
  void dragDrop(QPoint pos);
  void dragEnded();
  void mouseMovedOver();
  void progress(int percent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  int indexOfId(quint64 id) const;
  bool isSelected(int index) const;
  void selectOnly(int index);
  void userSelect(int index);
  void toggle(int index);
  void selectRange(int from, int to);
  void endDrag();
  void autoScroll();
  void updateScrollBars();
  void paintThumb(QPainter& painter, int index);

  ThumbGeometry m_geometry;
  std::vector<ThumbItem> m_items;
  std::vector<quint64> m_selection;  // ids, in selection order
  quint64 m_nextId = 1;
  int m_insertionMark = -1;

  bool m_mouseDown = false;
  bool m_dragging = false;
  QPoint m_pressPos;
  QPoint m_dragPos;
  int m_pendingSingle = -1;  // a press on a selected thumbnail, decided at release
  QTimer m_autoScroll;
};

}  // namespace lc

#pragma once

#include "platform/vector/vect_document.h"
#include "platform/vector/vect_pick.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRect>

#include <optional>
#include <vector>

class QPlainTextEdit;

namespace lc {

// The editor view: the page picture with its vector objects, zoomed and scrolled,
// and the mouse editing of those objects. The document holds everything in
// page-picture pixels; only this view knows the zoom. Whoever changes the document
// calls refresh() afterwards.
//
// A press and a release are first reported to the owner (mouseDown, mouseUp), then
// handled by the view itself: the owner may change the selection or the objects
// before the view picks, moves, resizes or draws.
class VectView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  static constexpr double kMinZoom = 1.0;
  // Factor of one zoom step of the wheel or the keyboard.
  static constexpr double kZoomStepFactor = 1.25;

  explicit VectView(QWidget* parent = nullptr);
  ~VectView() override;

  VectDocument& document() { return m_document; }
  const VectDocument& document() const { return m_document; }

  // Loads the page picture; a file that cannot be read leaves the view blank.
  bool loadPicture(const QString& path);
  void blankPicture();
  void refresh();

  // Selecting (VectInteraction::Select) or drawing one kind of object.
  int interaction() const { return m_interaction; }
  void setInteraction(int mode);

  // Zoom in percent; 100 shows page pixels 1:1. Zero or less is ignored.
  double zoom() const { return m_zoom; }
  void setZoom(double percent);
  // Fits the page picture into the visible area; nothing happens without one.
  void fitToWindow();
  // Keeps strips at the left and top edges free of the page, for panels the owner
  // lays over them.
  void reserveEdges(int left, int top);
  // The range the view's own zoom steps (wheel and keys) stay in.
  void setZoomLimits(double lowest, double highest);

  // Between viewport pixels and page-picture pixels, for the current zoom and
  // scroll position.
  QPointF viewToPage(const QPointF& viewPoint) const;
  QPointF pageToView(const QPointF& pagePoint) const;

  // Selection changes made here are reported like the user's; changes made in the
  // document directly are reported at the next refresh() or user input.
  void selectAll();
  void unselectAll();

  // The selected objects, in drawing order, onto the clipboard.
  void copySelection() const;
  // Adds the clipboard's objects moved by `offset` page pixels on top and makes
  // them the selection; their handles. Nothing changes when the clipboard holds no
  // complete, well-formed list of objects.
  QList<int> pasteObjects(QPoint offset);

  // Opens the text of a text box for typing, over the box itself.
  void editText(int handle);
  bool isEditingText() const { return !m_textEditor.isNull(); }
  // Ends typing; `keep` puts the typed text into the object.
  void endTextEdit(bool keep);

 signals:
  void zoomChanged(double percent);
  // Zoom changes the user made in the view itself (wheel, keys), with the new zoom.
  void zoomIn(double percent);
  void zoomOut(double percent);
  // Positions in viewport pixels, before the view's own handling.
  void mouseDown(Qt::MouseButton button, int x, int y);
  void mouseUp(Qt::MouseButton button, int x, int y);
  // The user finished drawing an object in a drawing mode.
  void newObject(int handle);
  // The user moved or resized an object (once per object, at the release).
  void objectMoveResize(int handle);
  // The user changed the text of a text box.
  void objectTextEdited(int handle);
  void selectionChanged();
  void progress(int percent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class DragKind { None, Draw, Move, Resize, Band };
  struct Moving {
    int handle;
    VectCorners start;
  };
  struct Drag {
    DragKind kind = DragKind::None;
    Qt::MouseButton button = Qt::NoButton;
    QPoint startView;
    QPoint nowView;
    QPointF startPage;
    VectGrip grip = VectGrip::None;
    std::vector<Moving> moving;  // Move: every selected movable object; Resize: one
    bool changed = false;
  };
  struct GripTarget {
    int handle = VectDocument::kNoHandle;
    VectGrip grip = VectGrip::None;
  };

  QSizeF scaledPictureSize() const;
  QPointF pictureOrigin() const;
  void updateScrollBars();
  void paintSelection(QPainter& painter) const;
  void paintDrag(QPainter& painter) const;

  double pickTolerance() const;  // in page pixels
  GripTarget gripAt(QPoint viewPoint) const;
  QPoint pageDelta(QPoint fromView, QPoint toView) const;
  void startDrag(QMouseEvent* event, const GripTarget& grip);
  void followDrag();
  void finishDrag();
  std::optional<VectCorners> drawnCorners() const;
  void selectInBand();
  void updateCursor(QPoint viewPoint);
  void stepZoom(int direction, QPointF anchor);
  void nudgeSelection(int dx, int dy);
  void placeTextEditor();
  // Reports the selection when it differs from the one reported last, whoever
  // changed it.
  void reportSelectionChange();
  std::vector<int> selection() const;

  VectDocument m_document;
  double m_zoom = 100.0;
  double m_zoomLowest = kMinZoom;
  double m_zoomHighest = 10000.0;
  int m_interaction;
  Drag m_drag;
  std::vector<int> m_reportedSelection;
  // A press reported to the owner whose release is still to come.
  std::optional<Qt::MouseButton> m_pressReported;
  QPointer<QPlainTextEdit> m_textEditor;
  int m_textHandle = VectDocument::kNoHandle;
  const void* m_textOwnerLink = nullptr;
};

}  // namespace lc

#pragma once

#include <QWidget>

// A figure filled with one colour: the recording lamp, the strip behind a counter.
class ColorShape : public QWidget {
  Q_OBJECT
 public:
  enum class Figure { Rectangle, Circle };

  explicit ColorShape(Figure figure, QWidget* parent = nullptr);

  // Colours as the forms keep them: 0x00BBGGRR, red in the lowest byte.
  int BrushColor() const { return FBrushColor; }
  void SetBrushColor(int value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Figure FFigure;
  int FBrushColor = 0xFFFFFF;
};

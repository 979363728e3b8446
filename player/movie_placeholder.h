#pragma once

#include <QString>
#include <QWidget>

namespace player {

// Holds the place of the viewer's control until that control is part of the build: it
// takes the same calls and shows an empty area, as the control does without a movie.
class MoviePlaceholder : public QWidget {
  Q_OBJECT
 public:
  explicit MoviePlaceholder(QWidget* parent = nullptr) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

  void SetMovie(const QString& path) { FMovie = path; }
  QString Movie() const { return FMovie; }
  void Play() {}
  bool IsPlaying() const { return false; }

 signals:
  void FSCommand(const QString& command, const QString& args);

 private:
  QString FMovie;
};

}  // namespace player

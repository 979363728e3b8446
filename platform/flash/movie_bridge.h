#pragma once

#include <QObject>

// The object the movie's page talks to over the web channel.
class MovieBridge : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  Q_INVOKABLE void fscommand(const QString& command, const QString& args);
  Q_INVOKABLE void setPlaying(bool playing);

 signals:
  void FSCommand(const QString& command, const QString& args);
  void PlayingReported(bool playing);
};

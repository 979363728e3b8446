/*
 * Re-emits each call from the movie's page as its matching signal.
 */
#include "platform/flash/movie_bridge.h"

void MovieBridge::fscommand(const QString& command, const QString& args) { emit FSCommand(command, args); }

void MovieBridge::setPlaying(bool playing) { emit PlayingReported(playing); }

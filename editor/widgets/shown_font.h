#pragma once

#include <QString>

// The family a font box shows for a stored font name: the installed family of that name
// (letter case ignored), else the family the system draws in its place, so that the box
// shows what the page shows. Empty for an empty name.
QString ShownFontFamily(const QString& stored);

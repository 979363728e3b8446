#pragma once

#include <QByteArray>

// Whether an OpenGL renderer name (GL_RENDERER) is a rasteriser running on the processor.
// An empty name (no OpenGL at all) counts as one.
bool IsSoftwareRenderer(const QByteArray& glRenderer);

// Chooses where the web engine draws the movies' frames, unless the user chose it already
// through Qt's own settings (QT_QUICK_BACKEND, QSG_RHI_BACKEND): through OpenGL on a
// graphics card; on the processor, without OpenGL, where OpenGL is missing or is itself
// only a software rasteriser (a machine without a graphics card, a virtual display).
// OpenGL drawn by the processor costs every frame two full passes more (the engine's and
// the window's): a page turn in a full-size window lost one frame in three, where drawing
// without OpenGL keeps up. Must run after the application object exists and before the
// first web view is made.
void ChooseWebEngineDrawing();

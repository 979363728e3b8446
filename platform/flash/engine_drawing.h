#pragma once

#include <QByteArray>

// Where the web engine draws the movies' frames. Through OpenGL on a graphics card; on
// the processor where OpenGL is missing or is itself only a software rasteriser (a machine
// without a graphics card, a virtual display): OpenGL drawn by the processor costs every
// frame two full passes more (the engine's and the window's), so a page turn in a
// full-size window lost one frame in three, where drawing without OpenGL keeps up.
enum class EngineDrawing { Gpu, Processor };

// Whether an OpenGL renderer name (GL_RENDERER) is a rasteriser running on the processor.
// An empty name (no OpenGL at all) counts as one.
bool IsSoftwareRenderer(const QByteArray& glRenderer);

// Chooses and sets how the web engine draws, unless the user chose it already through Qt's
// own settings (QT_QUICK_BACKEND, QSG_RHI_BACKEND). Must run after the application object
// exists and before the first web view is made.
EngineDrawing ChooseWebEngineDrawing();

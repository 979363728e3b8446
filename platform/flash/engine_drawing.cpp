#include "platform/flash/engine_drawing.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <array>

namespace {

// The OpenGL renderer of this display, as a fresh context names it; empty without one.
QByteArray OpenGlRenderer() {
  QOpenGLContext context;
  if (!context.create()) return {};
  QOffscreenSurface surface;
  surface.setFormat(context.format());
  surface.create();
  if (!surface.isValid() || !context.makeCurrent(&surface)) return {};
  const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
  QByteArray renderer(name ? name : "");
  context.doneCurrent();
  return renderer;
}

}  // namespace

bool IsSoftwareRenderer(const QByteArray& glRenderer) {
  // Mesa's rasterisers, Chromium's and Microsoft's, and the generic names drivers give them.
  static constexpr std::array<const char*, 6> kSoftware = {"llvmpipe",    "softpipe", "swrast",
                                                           "swiftshader", "software", "gdi generic"};
  const QByteArray name = glRenderer.trimmed().toLower();
  if (name.isEmpty()) return true;
  for (const char* software : kSoftware) {
    if (name.contains(software)) return true;
  }
  return false;
}

void ChooseWebEngineDrawing() {
  if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND")) return;
  if (IsSoftwareRenderer(OpenGlRenderer())) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

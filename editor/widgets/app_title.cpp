/*
 * Keeps the running title as a dynamic property of the application object, so it lives exactly as
 * long as that object.
 */
#include "editor/widgets/app_title.h"

#include <QCoreApplication>
#include <QVariant>

namespace {

// Where the title is kept on the application object.
constexpr char kTitleProperty[] = "leafcastApplicationTitle";

}  // namespace

QString ApplicationTitle() {
  const QCoreApplication* app = QCoreApplication::instance();
  const QVariant title = app != nullptr ? app->property(kTitleProperty) : QVariant();
  return title.isValid() ? title.toString() : QString::fromUtf8(kAppTitle);
}

void SetApplicationTitle(const QString& title) {
  // With no application object the title is not kept, and ApplicationTitle returns kAppTitle.
  if (QCoreApplication* app = QCoreApplication::instance()) app->setProperty(kTitleProperty, title);
}

/*
 * Ties a button to an action: a click triggers the action, and the action's enabled changes drive
 * the button.
 */
#include "editor/widgets/action_button.h"

#include <QAbstractButton>
#include <QAction>

void BindToAction(QAbstractButton* button, QAction* action) {
  // Syncs once now, because enabledChanged only reports later changes.
  button->setEnabled(action->isEnabled());
  if (button->toolTip().isEmpty()) button->setToolTip(QString(action->text()).remove(QLatin1Char('&')));
  QObject::connect(action, &QAction::enabledChanged, button, &QAbstractButton::setEnabled);
  QObject::connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
}

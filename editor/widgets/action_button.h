#pragma once

class QAbstractButton;
class QAction;

// Makes a button run an action and follow the action's enabled state. The button keeps
// its own caption, so the language file can name button and action apart; a button
// without a hint takes the action's text as its hint.
void BindToAction(QAbstractButton* button, QAction* action);

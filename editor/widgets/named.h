#pragma once

#include <QObject>
#include <QString>

// Gives a new component its name, which is also the name the language file uses.
template <typename T>
T* Named(T* component, const char* name) {
  component->setObjectName(QString::fromLatin1(name));
  return component;
}

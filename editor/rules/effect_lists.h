#pragma once

#include <QStringList>

// The items of the transition controls: the 39 effects by their viewer numbers, and the
// transition times of 1 to 10 seconds.
QStringList TransitionEffectNames();
QStringList TransitionTimeNames();

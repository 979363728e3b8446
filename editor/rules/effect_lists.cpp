/*
 * Supplies the fixed item texts of the transition effect and transition time controls, building
 * them fresh on each call.
 */
#include "editor/rules/effect_lists.h"

QStringList TransitionEffectNames() {
  // Each item's bracketed number is its list position plus one, so a control's index 0 is "[01]
  // Random" and index 38 is the 39th effect. Inserting, removing or reordering an item shifts the
  // number that every later index maps to.
  return {
      "[01] Random",
      "[02] Gradually show",
      "[03] Erased from the upper left corner",
      "[04] Erase from the top left corner and gradually show",
      "[05] Erased from the lower left corner",
      "[06] Erased from the lower left corner and gradually show",
      "[07] Erased from the upper right corner",
      "[08] Erased from the upper right corner and gradually show",
      "[09] Erased from the lower right corner",
      "[10] Erased from the lower right corner and gradually show",
      "[11] Wipe from top to bottom",
      "[12] Wipe from top to bottom and gradually show",
      "[13] From the bottom to erase",
      "[14] From the bottom to erase and gradually show",
      "[15] Erase from left to right",
      "[16] Erase from left to right and gradually show",
      "[17] Erase from right to left",
      "[18] Erase from right to left and gradually show",
      "[19] Stretching from the center to the surrounding",
      "[20] Stretching from the center to the surrounding and gradually show",
      "[21] Stretching from the left",
      "[22] Stretching from the left and gradually show",
      "[23] Stretching from the right",
      "[24] Stretching from the right and gradually show",
      "[25] Stretching from above",
      "[26] Stretching from above and gradually show",
      "[27] Stretching from below",
      "[28] Stretching from below and gradually show",
      "[29] Stretching from the middle vertical",
      "[30] Stretching from the middle vertical and gradually show",
      "[31] Stretching from the middle level",
      "[32] Stretching from the middle level and gradually show",
      "[33] Stretching to the middle level",
      "[34] Vertical stretch to the middle",
      "[35] Stretching from the surrounding to the middle",
      "[36] Gradually from top to bottom show",
      "[37] Gradually from the bottom to show",
      "[38] Gradually from left to right show",
      "[39] Gradually from right to left display",
  };
}

QStringList TransitionTimeNames() {
  QStringList names;
  // Gives ten items, where index i stands for i + 1 seconds: index 0 is "1 seconds" and index 9 is
  // "10 seconds".
  for (int seconds = 1; seconds <= 10; ++seconds) names << QStringLiteral("%1 seconds").arg(seconds);
  return names;
}

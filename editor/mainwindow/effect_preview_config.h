#pragma once

#include <QString>

// The request that makes the effect-preview movie read its configuration again.
inline constexpr char kEffectPreviewReload[] =
    "<invoke name=\"reload\" returntype=\"xml\"><arguments><string>tes</string></arguments></invoke>";

// Writes an effect and a transition time into the effect preview's "UserConfig.xml":
// the texts of `SpecialEfficacy` and `TransitionTime` in the `Normal` element of every
// picture under `Properties`/`Pics`; everything else in the file stays. A `Normal` that
// lacks one of the two gets it, a picture without `Normal` is left alone. False, with
// the file untouched, when it is missing, is not a configuration of that shape or cannot
// be replaced.
bool WriteEffectPreviewConfig(const QString& path, int effect, int seconds);

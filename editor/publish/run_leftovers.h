#pragma once

#include <QString>

// What Preview and Publish runs that the program did not see to their end (it was killed, or
// the machine stopped) may have left, removed when the editor starts: in the working folder
// `workDir` the runs' scratch folders ("Preview", "Publish"), the EXE book's archive and any
// page written beside them; beside `lastOutput`, the output the last run made (empty: none),
// the hidden siblings of a staged output, resolved as the next run for it would. What cannot
// be removed stays for the next run, which removes it first.
void RemoveRunLeftovers(const QString& workDir, const QString& lastOutput);

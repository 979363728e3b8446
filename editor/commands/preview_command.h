#pragma once

#include <QString>

class QLabel;
struct TRenderPassTarget;

// The Preview command: renders the book into the working folder's "Preview" folder and
// plays it in the preview window. The folder is removed again whatever happens, also when
// the pass fails (the error then goes on to the caller).
//
// pass: the main window's book and folders; FWorkDir: the working folder with trailing "/";
// lblShow: the status label cleared after the pass (may be null).
void actSelectTemplateExecute(TRenderPassTarget& pass, const QString& FWorkDir, QLabel* lblShow);

// A book's page as the template engine makes it and a browser runs it: the title the user
// typed stays text in a template literal of a script and in event-handler attributes, and
// none of it runs.
#include "editor/publish/template_engine.h"
#include "viewer_harness.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Each place sets a variable to what it was given; code of a title sets `ran`.
const char kTemplate[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>${index.title}</title>
<script>
window.ran = false;
window.literal = `${index.title}`;
window.embedded = `[${index.title}]`;
</script></head>
<body onload="window.loaded = '${index.title}'; window.doubled = &quot;${index.title}&quot;">
<div id="clicked" onclick="window.clicked = `${index.title}`">.</div>
</body></html>
)";

TEST(PageTemplate, TitlesStayTextInTemplateLiteralsAndEventHandlers) {
  const QByteArray titles[] = {
      "${window.ran = true}",
      "${(function () { window.ran = true; })()}",
      "`; window.ran = true; `",
      "'; window.ran = true; '",
      "\"; window.ran = true; \"",
      "&#39;; window.ran = true; &#39;",
      "&quot;; window.ran = true; &quot;",
      "</script><script>window.ran = true</script>",
      "a\\",
      "Q&A: it's \"new\" <b>",
  };
  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("template.html"));
  {
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kTemplate);
  }
  for (const QByteArray& title : titles) {
    SCOPED_TRACE(title.toStdString());
    TTemplate page;
    page.LoadTemplate(source);
    page.SetValue("index.title", title);
    const QString path = dir.filePath(QStringLiteral("book.html"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(page.Render());
    out.close();

    ViewerHarness viewer;
    ASSERT_TRUE(viewer.LoadUrl(QUrl::fromLocalFile(path)));
    ASSERT_TRUE(viewer.WaitFor("window.loaded !== undefined || window.ran === true"));
    viewer.Click(QStringLiteral("#clicked"));
    ASSERT_TRUE(viewer.WaitFor("window.clicked !== undefined || window.ran === true"));
    EXPECT_EQ(viewer.Eval("window.ran").toBool(), false);
    const QString typed = QString::fromUtf8(title);
    for (const char* place : {"literal", "loaded", "doubled", "clicked"})
      EXPECT_EQ(viewer.Eval(QStringLiteral("window.") + place).toString(), typed) << place;
    EXPECT_EQ(viewer.Eval("window.embedded").toString(), "[" + typed + "]");
    EXPECT_EQ(viewer.Eval("document.title").toString(), typed);
  }
}

}  // namespace

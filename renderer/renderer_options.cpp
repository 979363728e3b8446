/*
 * Each argument is split into its first two characters and the value glued on directly, as in
 * "-Q85". -M and -Q are kept, the other listed switches are skipped.
 */
#include "renderer/renderer_options.h"

bool ParseRendererOptions(const QStringList& arguments, RendererOptions& options, QString& error) {
  bool haveEndpoint = false;
  for (const QString& argument : arguments) {
    const QString name = argument.left(2);
    const QString value = argument.mid(2);
    if (name == QLatin1String("-M")) {
      options.Endpoint = value;
      haveEndpoint = true;
    } else if (name == QLatin1String("-Q")) {
      bool ok = false;
      // A later -Q or -M overrides an earlier one; "-Q" with no digits fails toInt and is refused.
      const int quality = value.toInt(&ok, 10);
      if (!ok || quality < 0 || quality > 100) {
        error = QStringLiteral("JPEG quality must be 0 to 100: \"%1\"").arg(argument);
        return false;
      }
      options.Quality = quality;
    } else if (!QStringList{"-S", "-P", "-A", "-D", "-F", "-E", "-G"}.contains(name)) {
      error = QStringLiteral("unknown switch \"%1\"").arg(argument);
      return false;
    }
  }
  if (!haveEndpoint) {
    error = QStringLiteral("no channel endpoint (-M)");
    return false;
  }
  return true;
}

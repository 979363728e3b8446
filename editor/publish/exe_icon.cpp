/*
 * Gives a program file a new main icon. The icon file is read with a size cap and parsed, and a
 * resource update is begun on the program. The old MAINICON group and every image it lists are
 * removed before the new images and group are put. A failing step throws ResourceUpdateError with
 * a fixed step label, and the begun update is then discarded, so nothing is committed unless every
 * step succeeded.
 */
#include "editor/publish/exe_icon.h"

#include <QFile>
#include <cerrno>
#include <optional>
#include <span>
#include <vector>

#include "platform/resources/icon_file.h"
#include "platform/resources/resource_module.h"
#include "platform/resources/resource_update.h"

namespace {

[[noreturn]] void Fail(const std::string& step) { throw ResourceUpdateError(step); }

// Steps that fail with an error number carry it after their text.
[[noreturn]] void FailWith(const std::string& step, int error) { Fail(step + "(" + std::to_string(error) + ")"); }

// Zero means success; any other number goes into the message.
void Check(int error, const std::string& step) {
  if (error != 0) FailWith(step, error);
}

std::vector<std::uint8_t> ReadIconBytes(const QString& iconPath) {
  QFile file(iconPath);
  if (!file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error(
        QStringLiteral("Cannot open file \"%1\". %2").arg(iconPath, file.errorString()).toStdString());
  }
  // The size is checked before reading, so that a huge file is never loaded.
  if (file.size() > static_cast<qint64>(kMaxIconFileSize)) Fail("Icon file is too large");
  // Reading one byte past the limit catches a file that grew after the size check.
  const QByteArray bytes = file.read(static_cast<qint64>(kMaxIconFileSize) + 1);
  if (bytes.size() > static_cast<qsizetype>(kMaxIconFileSize)) Fail("Icon file is too large");
  return {bytes.begin(), bytes.end()};
}

// The two resource types, built once for every call.
const ResourceName kIconType = ResourceName::Number(kRtIcon);
const ResourceName kGroupType = ResourceName::Number(kRtGroupIcon);

void ReplaceIconResources(ResourceUpdate& update, const std::string& exePath, std::span<const std::uint8_t> icon,
                          const IconFile& file) {
  const ResourceName mainIcon = ResourceName::Text(kMainIconName);

  ResourceModule module;
  Check(module.Load(exePath), "LoadLibraryEx failed (1)");

  // The old group is read from the file as it was before the update, because its entries name the
  // image ids that must go.
  const auto found = module.Find(kGroupType, mainIcon);
  if (!found) FailWith("FindResource failed (1)", ENOENT);
  std::span<const std::uint8_t> groupData;
  Check(module.Data(*found, groupData), "LoadResource failed (1)");
  const std::optional<IconGroup> oldGroup = ParseIconGroup(groupData);
  // A group that does not parse is reported as EINVAL under the step label shown.
  if (!oldGroup) FailWith("LockResource failed (1)", EINVAL);

  Check(update.Remove(kGroupType, mainIcon, GetResourceLanguage(module, kGroupType, mainIcon)),
        "UpdateResource failed (1)");
  for (const IconGroupEntry& entry : oldGroup->entries) {
    const auto id = ResourceName::Number(entry.id);
    Check(update.Remove(kIconType, id, GetResourceLanguage(module, kIconType, id)), "UpdateResource failed (2)");
  }

  // The new group keeps the old group's reserved and type fields, and its entries give each new
  // image its id.
  const IconGroup group = MakeIconGroup(file, oldGroup->reserved, oldGroup->type);
  // group.entries is read by the same index as file.entries, one entry per image.
  for (std::size_t i = 0; i < file.entries.size(); ++i) {
    Check(update.Put(kIconType, ResourceName::Number(group.entries[i].id), kIconLanguage,
                     IconImage(icon, file.entries[i])),
          "UpdateResource failed (3)");
  }
  Check(update.Put(kGroupType, mainIcon, kIconLanguage, SerializeIconGroup(group)), "UpdateResource failed (4)");
}

}  // namespace

std::uint16_t GetResourceLanguage(const ResourceModule& module, const ResourceName& type, const ResourceName& name) {
  const std::vector<std::uint16_t> languages = module.Languages(type, name);
  return languages.empty() ? 0 : languages.front();
}

bool ReplaceExeIcon(const QString& iconPath, const QString& exePath) {
  const std::vector<std::uint8_t> icon = ReadIconBytes(iconPath);
  const std::optional<IconFile> file = ReadIconFile(icon);
  if (!file) Fail("Icon file is invalid");

  const std::string exe = QFile::encodeName(exePath).toStdString();
  ResourceUpdate update;
  Check(update.Begin(exe, false), "BeginUpdateResource failed (1)");
  // On any failed step the begun update is discarded before the error goes on, so the program file
  // is not changed.
  try {
    ReplaceIconResources(update, exe, icon, *file);
  } catch (...) {
    update.Discard();
    throw;
  }
  if (update.Commit() != 0) Fail("EndUpdateResource failed");
  return true;
}

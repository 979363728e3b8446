#pragma once

#include "common/published_props.h"

#include <string>
#include <vector>

namespace platform {
class Registry;
}

namespace common {

// Base of a program's settings object: every published property is one value of the same
// name under the key `RegistryKey` of the user's settings store. A derived class only lists
// its properties and sets their defaults in its constructor.
//
// Every concrete settings class calls SaveOnDestroy() first thing in its destructor: the
// save needs the derived class's properties, which are gone by the time this class's own
// destructor runs.
class TBaseSettings : public TComponent {
 public:
  TBaseSettings();
  ~TBaseSettings() override;
  TBaseSettings(const TBaseSettings&) = delete;
  TBaseSettings& operator=(const TBaseSettings&) = delete;

  bool AutoLoad = true;
  std::string RegistryKey;  // below the store's root, e.g. "Software\Corvale\Leafcast\Setting"

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // Copies all properties but `Name` from an object of this class or one derived from it;
  // raises EConvertError for any other source.
  void Assign(const TPersistent& source) override;

  // After the object has been read from a stored form: loads the settings when AutoLoad.
  void Loaded();

  // Writes every stored property. Raises platform::RegistryError "Failed to set data for
  // '<name>'" at the first value that cannot be written; those before it stay written.
  // A property whose stored value could not be loaded is written only once it has been
  // changed: until then the stored value stays for the user to mend.
  virtual void SaveSettings();

  // Reads every stored property that has a value. A value of the wrong type or with
  // unreadable text leaves its property as it was and the loading goes on with the others;
  // afterwards the first such problem is raised (platform::RegistryError "Invalid data type
  // for '<name>'" or EConvertError). A store holding lines that cannot be read at all is
  // first set aside whole (see SetAsideStore) and what could be read is written back.
  virtual void LoadSettings();

  // Properties whose stored value the last load could not read, in property order.
  std::vector<std::string> UnreadSettings() const;
  // The copy of an unreadable store that the last load set aside, or empty.
  const std::string& SetAsideStore() const { return FSetAsideStore; }

  bool IsSkipped(std::string_view propName) const;

 protected:
  // The final save when AutoLoad is set; its errors are discarded. Runs once.
  void SaveOnDestroy() noexcept;

 private:
  // A property whose stored value could not be loaded, with the value it held then.
  struct TUnread {
    std::string Name;
    TPropValue Held;
  };

  std::vector<std::string> FSkipList;
  std::vector<TUnread> FUnread;
  std::string FSetAsideStore;
  bool FDestroyed = false;
};

}  // namespace common

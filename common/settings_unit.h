#pragma once

#include <iostream>
#include <memory>
#include <string>

namespace common {

// The start-up and shut-down of a program's settings: constructing it creates the one
// settings object, points the program's global at it and loads it from the settings store;
// destroying it saves every setting and clears the global. It lives for the whole program,
// in main(), around the window.
//
// A stored value of the wrong type does not stop the load (LoadError says what it was), and
// a store that cannot be written at the end is reported on the error output: the run is
// over by then, and a failed save must not turn its end into a crash.
template <class TSettings>
class TSettingsUnit {
 public:
  TSettingsUnit(TSettings*& global, const char* registryKey, const char* programName)
      : FGlobal(global), FProgramName(programName), FSettings(std::make_unique<TSettings>()) {
    FGlobal = FSettings.get();
    FSettings->RegistryKey = registryKey;
    try {
      FSettings->LoadSettings();
    } catch (const std::exception& e) {
      FLoadError = e.what();
    }
  }

  ~TSettingsUnit() {
    try {
      if (FSettings->AutoLoad) FSettings->SaveSettings();
    } catch (const std::exception& e) {
      std::cerr << FProgramName << ": the settings could not be saved: " << e.what() << '\n';
    }
    FSettings->AutoLoad = false;  // saved above; the destructor must not try again
    FSettings.reset();
    FGlobal = nullptr;
  }

  TSettingsUnit(const TSettingsUnit&) = delete;
  TSettingsUnit& operator=(const TSettingsUnit&) = delete;

  // What went wrong while loading, or empty. The other settings are loaded all the same.
  const std::string& LoadError() const { return FLoadError; }

  // Tells `out` what went wrong while loading, as the programs report it; nothing when
  // every setting was loaded.
  void ReportLoadError(std::ostream& out) const {
    if (!FLoadError.empty()) out << FProgramName << ": a stored setting was not loaded: " << FLoadError << '\n';
  }

 private:
  TSettings*& FGlobal;
  const char* FProgramName;
  std::unique_ptr<TSettings> FSettings;
  std::string FLoadError;
};

}  // namespace common

#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

#include "platform/resources/resource_table.h"

class ResourceModule;

// A failed step of giving a program file a new icon.
class ResourceUpdateError : public std::runtime_error {
 public:
  explicit ResourceUpdateError(const std::string& step) : std::runtime_error("Resource update error: " + step) {}
};

// The language of the first language the resource exists in; 0 when it exists in none.
std::uint16_t GetResourceLanguage(const ResourceModule& module, const ResourceName& type, const ResourceName& name);

// Replaces the MAINICON icon group of the program file, and its images, by the icon
// file's images. Returns true; every failure throws (ResourceUpdateError, or
// std::runtime_error when the icon file cannot be opened), and then the program file is
// left as it was.
bool ReplaceExeIcon(const QString& iconPath, const QString& exePath);

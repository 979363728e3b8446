/*
 * Walks the property tables that classes publish through ClassInfo, flattening a class and its
 * ancestors into one list with inherited properties first. Index lookup, name lookup and copying
 * all use that list. It is rebuilt on every call and holds pointers into the class tables.
 */
#include "common/published_props.h"

#include "platform/ascii_case.h"

namespace common {

namespace {

// Inherited properties first, then each class's own in declaration order.
void CollectProps(const TClassInfo& info, std::vector<const TPropInfo*>& props) {
  // Recursing before the loop puts the root's properties first. For a class whose root is
  // TComponent, Name and Tag are at indices 0 and 1.
  if (info.Parent != nullptr) CollectProps(*info.Parent, props);
  for (const TPropInfo& p : info.Props) props.push_back(&p);
}

std::vector<const TPropInfo*> AllProps(const TPersistent& object) {
  std::vector<const TPropInfo*> props;
  CollectProps(object.ClassInfo(), props);
  return props;
}

}  // namespace

bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
  // The walk starts at this class itself, so a class counts as inheriting from itself.
  for (const TClassInfo* c = this; c != nullptr; c = c->Parent)
    if (c == &other) return true;
  return false;
}

void TPersistent::Assign(const TPersistent& source) {
  throw EConvertError("Cannot assign a " + std::string(source.ClassName()) + " to a " + std::string(ClassName()));
}

const TClassInfo& TComponent::StaticClassInfo() {
  static const TClassInfo info{"TComponent",
                               nullptr,
                               {
                                   PublishedProp<&TComponent::Name>("Name", "TComponentName"),
                                   PublishedProp<&TComponent::Tag>("Tag"),
                               }};
  return info;
}

int GetPropCount(const TPersistent& object) { return static_cast<int>(AllProps(object).size()); }

const TPropInfo& GetPropInfo(const TPersistent& object, int index) {
  const auto props = AllProps(object);
  if (index < 0 || static_cast<size_t>(index) >= props.size())
    throw std::out_of_range("Property index " + std::to_string(index) + " out of range");
  return *props[static_cast<size_t>(index)];
}

std::string GetPropName(const TPersistent& object, int index) { return std::string(GetPropInfo(object, index).Name); }

const TPropInfo* FindPropInfo(const TPersistent& object, std::string_view name) {
  for (const TPropInfo* p : AllProps(object))
    if (platform::SameText(p->Name, name)) return p;
  return nullptr;
}

void CopyPublishedProps(const TPersistent& source, TPersistent& destination) {
  for (const TPropInfo* from : AllProps(source)) {
    // Skipping Name keeps the copy from renaming the destination.
    if (platform::SameText(from->Name, "Name")) continue;
    const TPropInfo* to = FindPropInfo(destination, from->Name);
    // Equal kinds mean the getter returns the variant alternative that the setter's std::get
    // expects. A mismatch is skipped instead of throwing.
    if (to == nullptr || to->Kind != from->Kind) continue;
    to->Set(destination, from->Get(source));
  }
}

}  // namespace common

#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// Published properties: each settings class lists its properties in a table (name, kind,
// declared type name, accessors), in declaration order. Walking a class's properties by
// index or name is what lets one base class store and load any settings class.
namespace common {

class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TTypeKind { Integer, Char, Enumeration, Float, String, Int64, Class, Method };

using TStrings = std::vector<std::string>;
using TNotifyEvent = std::function<void()>;
// Ordinal kinds (Integer, Char, Enumeration) and Int64 travel as int64.
using TPropValue = std::variant<std::int64_t, double, std::string, TStrings, TNotifyEvent>;

class TPersistent;

struct TPropInfo {
  std::string_view Name;
  TTypeKind Kind;
  std::string_view TypeName;  // "Integer", "Boolean", "TColor", "string", "TStrings", ...
  TPropValue (*Get)(const TPersistent&);
  void (*Set)(TPersistent&, const TPropValue&);
};

struct TClassInfo {
  std::string_view ClassName;
  const TClassInfo* Parent;      // nullptr for the root
  std::vector<TPropInfo> Props;  // this class's own, in declaration order

  bool InheritsFrom(const TClassInfo& other) const;
};

class TPersistent {
 public:
  virtual ~TPersistent() = default;
  virtual const TClassInfo& ClassInfo() const = 0;
  std::string_view ClassName() const { return ClassInfo().ClassName; }
  // Raises EConvertError "Cannot assign a <source class> to a <this class>"; classes that
  // can copy themselves override it.
  virtual void Assign(const TPersistent& source);
};

// The platform's component: the published properties `Name` and `Tag`.
class TComponent : public TPersistent {
 public:
  std::string Name;
  int Tag = 0;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

// Number of published properties of the object's class, inherited ones included.
int GetPropCount(const TPersistent& object);
// Name of the property at `index` (0-based; inherited properties first). Raises
// std::out_of_range outside 0 .. GetPropCount - 1.
std::string GetPropName(const TPersistent& object, int index);
const TPropInfo& GetPropInfo(const TPersistent& object, int index);
// The property of that name (case of A-Z ignored), or nullptr.
const TPropInfo* FindPropInfo(const TPersistent& object, std::string_view name);
// Copies every published property but `Name` to a property of the same name and kind of
// `destination`.
void CopyPublishedProps(const TPersistent& source, TPersistent& destination);

namespace detail {

template <class T>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
  using Class = C;
  using Type = T;
};

template <class T>
constexpr TTypeKind KindOf() {
  if constexpr (std::is_same_v<T, bool>)
    return TTypeKind::Enumeration;
  else if constexpr (std::is_same_v<T, char>)
    return TTypeKind::Char;
  else if constexpr (std::is_same_v<T, std::int64_t>)
    return TTypeKind::Int64;
  else if constexpr (std::is_integral_v<T>)
    return TTypeKind::Integer;
  else if constexpr (std::is_floating_point_v<T>)
    return TTypeKind::Float;
  else if constexpr (std::is_same_v<T, std::string>)
    return TTypeKind::String;
  else if constexpr (std::is_same_v<T, TStrings>)
    return TTypeKind::Class;
  else {
    static_assert(std::is_same_v<T, TNotifyEvent>, "not a publishable property type");
    return TTypeKind::Method;
  }
}

template <class T>
constexpr std::string_view TypeNameOf() {
  if constexpr (std::is_same_v<T, bool>)
    return "Boolean";
  else if constexpr (std::is_same_v<T, char>)
    return "Char";
  else if constexpr (std::is_same_v<T, std::int64_t>)
    return "Int64";
  else if constexpr (std::is_integral_v<T>)
    return "Integer";
  else if constexpr (std::is_floating_point_v<T>)
    return "Double";
  else if constexpr (std::is_same_v<T, std::string>)
    return "string";
  else if constexpr (std::is_same_v<T, TStrings>)
    return "TStrings";
  else
    return "TNotifyEvent";
}

}  // namespace detail

// One row of a property table: PublishedProp<&TMySettings::Width>("Width").
// `typeName` overrides the declared type name (e.g. "TColor" for an integer colour).
template <auto Member>
TPropInfo PublishedProp(std::string_view name, std::string_view typeName = {}) {
  using Traits = detail::MemberOf<decltype(Member)>;
  using C = typename Traits::Class;
  using T = typename Traits::Type;
  constexpr TTypeKind kind = detail::KindOf<T>();
  TPropInfo info{name, kind, typeName.empty() ? detail::TypeNameOf<T>() : typeName, nullptr, nullptr};
  info.Get = [](const TPersistent& object) -> TPropValue {
    const T& value = static_cast<const C&>(object).*Member;
    if constexpr (std::is_integral_v<T>)
      return static_cast<std::int64_t>(value);
    else if constexpr (std::is_floating_point_v<T>)
      return static_cast<double>(value);
    else
      return value;
  };
  info.Set = [](TPersistent& object, const TPropValue& value) {
    T& field = static_cast<C&>(object).*Member;
    if constexpr (std::is_same_v<T, bool>)
      field = std::get<std::int64_t>(value) != 0;
    else if constexpr (std::is_integral_v<T>)
      field = static_cast<T>(std::get<std::int64_t>(value));
    else if constexpr (std::is_floating_point_v<T>)
      field = static_cast<T>(std::get<double>(value));
    else
      field = std::get<T>(value);
  };
  return info;
}

}  // namespace common

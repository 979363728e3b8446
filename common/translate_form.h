#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class QObject;
class QWidget;

// Translating a form from a language file. The section named like the form's objectName
// holds one line per property: "<component>.<property>=<text>", where an empty component
// (or the form's own name) means the form itself. Only properties a form can take from a
// language file are set, each through its own Qt setter:
//   Caption  window title, button/label/action text, group-box/menu title, tab text
//   Hint     tool tip
//   Text     text of edits, labels, buttons, actions and combo boxes
//   Items    combo-box and list items, radio-button captions of a group box, tree-node texts
//   Lines    text of multi-line edits
//   Columns  column captions of tree and table widgets
//   Left, Top, Width, Height  position and size
// In texts "||" is a line break; lists are separated by "||".
namespace common {

// Applies the [Font] section and the form's section of `languageFile` to `form`. A line
// that cannot be applied (unknown component or property, a number that is not a number,
// more items than columns or nodes) is left out and the others still apply. Always true.
bool TranslateForm(QWidget* form, const std::string& languageFile);

// Sets one property of `component` from its language-file text; unknown names do nothing.
// False when the text does not fit the property (not an integer).
bool SetPropertyText(QObject* component, std::string_view propName, std::string_view value);

// Gives every widget below `owner` the character set of `form` (kept as the dynamic
// property "CharSet"); Qt fonts themselves are Unicode.
void ApplyFontCharset(QObject* owner, const QWidget* form);

// The form itself (empty name or the form's own name) or the object below it with that
// name, letter case ignored; nullptr when there is none.
QObject* FindFormComponent(QWidget* form, std::string_view name);

}  // namespace common

#pragma once

#include <QFont>

// The face of menus, toolbars, the status bar and dialogs.
namespace InterfaceFont {

// The desktop's own font, family and size kept, with a simplified Chinese
// face behind it for the characters it lacks. Left to fontconfig, Chinese
// captions take the first CJK face of the fallbacks, outside a Chinese
// locale the Japanese one, whose forms of many characters differ ("户",
// "关", "没").
QFont WithChineseFallback(const QFont &desktop);

} // namespace InterfaceFont

/*
 * Appends the Chinese face to the desktop font's family list, only when it is absent, so the
 * desktop's own families stay first.
 */
#include "InterfaceFont.h"

#include <QStringList>

namespace InterfaceFont {

QFont WithChineseFallback(const QFont &desktop)
{
    QFont font = desktop;
    QStringList families = desktop.families();
    if (families.isEmpty())
        families << desktop.family();
    const QString chinese = QStringLiteral("Noto Sans CJK SC");
    if (!families.contains(chinese))
        families << chinese;
    font.setFamilies(families);
    return font;
}

} // namespace InterfaceFont

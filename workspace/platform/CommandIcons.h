#pragma once

#include <QIcon>
#include <QString>

// Pictures of the commands: the symbolic icons of the Adwaita theme that
// Debian ships (freely licensed), drawn in the palette's text colour so they
// show on light and dark windows alike, or a drawing of our own where the
// theme has none.
namespace CommandIcons {

QIcon Icon(const QString &name);

} // namespace CommandIcons

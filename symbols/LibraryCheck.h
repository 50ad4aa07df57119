#pragma once

#include <QString>
#include <QStringList>

class TIconstore;

// Checks a symbol library as the program will use it: every picture loads,
// every "ref" names a caption of the library, every symbol belongs to a
// palette group, codes are unique and present, and the palette can place
// every symbol.
namespace LibraryCheck {

// The palette gives each symbol its index as its tag; tags from this one up
// are the drawing tools' and the recommended schemes'.
constexpr int IconLimit = 9999;

// The problems found, one sentence each; empty when the library is sound.
// appPath is the folder holding iconstore.xml and the picture folders.
QStringList Problems(const TIconstore &library, const QString &appPath);

} // namespace LibraryCheck

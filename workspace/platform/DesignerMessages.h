#pragma once

#include <QString>

// The window speaks Chinese. The lower layers keep the English messages of
// the run-time library they follow (the tool prints them as they are); a
// message shown in a message box has each of those phrases put in Chinese,
// names and reasons left as they stand.
namespace DesignerMessages {

QString InChinese(const QString &message);

} // namespace DesignerMessages

#pragma once

#include <QString>

namespace smsbot {

// The program's name among the database server's connections, which the single-instance guard looks for.
inline const QString gs_key_word = "SmsPilot";
// The program's name to the operator: titles and the tray icon's tip.
inline const QString gs_app_title = "短信自动发送系统";

} // namespace smsbot

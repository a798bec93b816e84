#pragma once

#include <QString>

namespace smsbot {

// What the program calls itself to the database server, where the single-instance guard looks for it.
inline const QString gs_key_word = "SmsPilot";
// What the program calls itself to the operator.
inline const QString gs_app_title = "短信自动发送系统";

} // namespace smsbot

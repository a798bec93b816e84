#pragma once

#include "app/services/nvo_efunction.h"
#include "app/services/nvo_function.h"
#include "app/services/nvo_gvar.h"
#include "net/winsock.h"
#include "platform/database/transaction.h"
#include "platform/os/ini_file.h"

#include <memory>

namespace smsbot {

// The program's one database connection.
inline transaction SQLCA;

// These exist while an application_globals does.
inline std::unique_ptr<nvo_gvar> gnv_gvar;
inline std::unique_ptr<nvo_efunction> gnv_efunction;
inline std::unique_ptr<nvo_function> gnv_function;
inline std::unique_ptr<net::winsock> gnv_winsock;

inline const QString gs_key_word = "SmsPilot";
inline const QString gs_app_title = "短信自动发送系统";
// True when the database chooser ran during this start.
inline bool gb_setup_done = false;

// Creates the global service objects; at its end it destroys them and disconnects without committing.
class application_globals {
public:
    application_globals();
    ~application_globals();
    Q_DISABLE_COPY_MOVE(application_globals)
};

bool on_edition(const char* name);
// The store's or the head office's.
bool on_restaurant_database();

// smsbot.ini
ini_file notifier_ini();

// An information box under the program's usual title.
void tell_operator(const QString& text);

} // namespace smsbot

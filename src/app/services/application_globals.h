#pragma once

#include <QtGlobal>

namespace smsbot {

// Creates the global service objects; at its end it destroys them and disconnects without committing.
class application_globals {
public:
    application_globals();
    ~application_globals();
    Q_DISABLE_COPY_MOVE(application_globals)
};

} // namespace smsbot

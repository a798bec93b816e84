#pragma once

#include <curl/curl.h>

namespace smsbot::http {

// Has a handle verify an https server against the certificates the system trusts.
void trust_system_certificates(CURL* handle);

} // namespace smsbot::http

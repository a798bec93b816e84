#include "platform/http/trusted_certificates.h"

namespace smsbot::http {

// libcurl reads the system's CA bundle by default.
void trust_system_certificates(CURL*) {}

} // namespace smsbot::http

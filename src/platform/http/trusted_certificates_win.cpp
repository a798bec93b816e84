#include "platform/http/trusted_certificates.h"

namespace smsbot::http {

// Windows keeps no CA bundle file: its certificate store, which the shop's updates and policies maintain, is
// the one to trust.
void trust_system_certificates(CURL* handle)
{
    curl_easy_setopt(handle, CURLOPT_SSL_OPTIONS, long{CURLSSLOPT_NATIVE_CA});
}

} // namespace smsbot::http

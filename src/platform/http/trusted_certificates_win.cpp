#include "platform/http/trusted_certificates.h"

namespace smsbot::http {

// Windows keeps no CA bundle file: its certificate store, which the shop's updates and policies maintain, is
// the one to trust. A revocation list or responder that the shop's network does not let through fails no
// gateway: only a certificate that is known to be revoked does.
void trust_system_certificates(CURL* handle)
{
    curl_easy_setopt(handle, CURLOPT_SSL_OPTIONS, long{CURLSSLOPT_NATIVE_CA | CURLSSLOPT_REVOKE_BEST_EFFORT});
}

} // namespace smsbot::http

#include "platform/http/http.h"

#include "platform/http/trusted_certificates.h"
#include "platform/runtime/waiting.h"

#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace smsbot {

transport_error::transport_error(bool request_left, const QString& cause, std::source_location where)
    : script_error(error_number::transport,
                   (request_left ? "请求已发出，但没有收到完整应答：" : "请求未能发出：") + cause, where),
      request_left_(request_left)
{
}

namespace http {
namespace {

using curl_handle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

bool is_web_address(const QString& url)
{
    return url.startsWith("http://", Qt::CaseInsensitive) || url.startsWith("https://", Qt::CaseInsensitive);
}

// In words a shop operator understands. libcurl's own texts are English, and its detailed ones quote the
// address.
QString cause_of(CURLcode result, std::chrono::milliseconds time_limit)
{
    switch (result) {
    case CURLE_OPERATION_TIMEDOUT:
        return QString("短信网关在 %1 秒内没有应答。")
            .arg(std::chrono::duration<double>(time_limit).count(), 0, 'g', 3);
    case CURLE_COULDNT_CONNECT:
        return "短信网关拒绝连接。";
    case CURLE_GOT_NOTHING:
        return "短信网关没有应答就断开了连接。";
    case CURLE_COULDNT_RESOLVE_HOST:
        return "找不到短信网关的服务器。";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return "与短信网关的连接意外中断。";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return "与短信网关的加密连接未能建立。";
    case CURLE_URL_MALFORMAT:
        return "连接网址的格式不正确。";
    case CURLE_OUT_OF_MEMORY:
    case CURLE_FAILED_INIT:
        return "网络组件未能启动。";
    default:
        return QString("与短信网关通信时出错（错误码 %1）。").arg(static_cast<int>(result));
    }
}

// A new handle has no connection to reuse, and libcurl retries a request only on a reused connection or a
// refused HTTP/2 stream.
curl_handle new_handle(const QString& url, std::chrono::milliseconds time_limit)
{
    curl_handle curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        throw transport_error(false, cause_of(CURLE_FAILED_INIT, time_limit));
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.toUtf8().constData());
    curl_easy_setopt(curl.get(), CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
    curl_easy_setopt(curl.get(), CURLOPT_PROXY, "");
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(time_limit.count()));
    // Without a threaded resolver libcurl would time a name look-up with SIGALRM, which our look-up workers
    // must not receive.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    trust_system_certificates(curl.get());
    return curl;
}

// Answering fewer bytes than were handed over makes libcurl give up the transfer.
size_t collect(char* data, size_t item_size, size_t items, void* body)
{
    const size_t length = item_size * items;
    auto& bytes = *static_cast<QByteArray*>(body);
    bytes.append(data, static_cast<qsizetype>(length));
    return bytes.size() <= max_answer_bytes ? length : 0;
}

// A gateway may take half a minute to answer, and the window must not freeze meanwhile.
CURLcode perform(const curl_handle& curl)
{
    return while_handling_events([&] { return curl_easy_perform(curl.get()); });
}

long figure(const curl_handle& curl, CURLINFO which)
{
    long value = 0;
    curl_easy_getinfo(curl.get(), which, &value);
    return value;
}

} // namespace

answer get(const QString& url, std::chrono::milliseconds time_limit)
{
    if (!is_web_address(url))
        throw transport_error(false, "连接网址必须以 http:// 或 https:// 开头。");

    const curl_handle curl = new_handle(url, time_limit);
    QByteArray body;
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);

    if (const CURLcode result = perform(curl); result != CURLE_OK) {
        throw transport_error(figure(curl, CURLINFO_REQUEST_SIZE) > 0, body.size() > max_answer_bytes
                                                                           ? "短信网关的应答过长。"
                                                                           : cause_of(result, time_limit));
    }
    return {static_cast<int>(figure(curl, CURLINFO_RESPONSE_CODE)), body};
}

bool is_reachable(const QString& url, std::chrono::milliseconds time_limit)
{
    const QUrl address(url);
    if (!is_web_address(url) || address.host().isEmpty())
        return false;

    // Plain http whatever the address says, so that no TLS handshake follows the connection.
    QUrl server;
    server.setScheme("http");
    server.setHost(address.host());
    server.setPort(address.port(address.scheme() == "https" ? 443 : 80));

    const curl_handle curl = new_handle(server.toString(QUrl::FullyEncoded), time_limit);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECT_ONLY, 1L);
    return perform(curl) == CURLE_OK;
}

} // namespace http
} // namespace smsbot

#include "app/services/nvo_efunction.h"

#include "app/services/notifier_ini.h"
#include "platform/os/clock.h"
#include "platform/os/host.h"
#include "platform/runtime/script_error.h"
#include "platform/text/gbk.h"

#include <QDir>
#include <QLibrary>

namespace smsbot {

int nvo_efunction::of_register_objects(QObject* object, QObject* related)
{
    io_object = object;
    io_related = related;
    ib_active = true;
    return 1;
}

int nvo_efunction::of_unregister_object(QObject* object)
{
    io_object = object;
    ib_active = false;
    return 1;
}

QString nvo_efunction::of_get_user_name() const
{
    return host::user_name();
}

QString nvo_efunction::of_get_computer_name() const
{
    return host::computer_name();
}

bool nvo_efunction::of_set_local_time(const QDateTime& when) const
{
    return when.isValid() && set_current_time(when.addMSecs(-when.time().msec()));
}

int nvo_efunction::of_create_directory(const QString& path) const
{
    return !path.isEmpty() && QDir().mkdir(path) ? 1 : 0;
}

nullable_text nvo_efunction::F2(const QString& stored)
{
    if (!balance_decoder_)
        balance_decoder_ = load_balance_decoder();
    if (*balance_decoder_ == nullptr)
        return stored;

    const QByteArray bytes = to_gbk(stored);
    const char* decoded = (*balance_decoder_)(bytes.constData());
    return decoded ? nullable_text(from_gbk(decoded)) : std::nullopt;
}

nvo_efunction::balance_decoder nvo_efunction::load_balance_decoder()
{
    const nullable_text name = notifier_ini().read("balance/library");
    if (is_blank(name))
        return nullptr;

    QLibrary library(*name);
    const QFunctionPointer entry = library.resolve("F2");
    if (!entry)
        throw script_error(error_number::external_call, "不能调用余额解码函数 F2：" + library.errorString());
    return reinterpret_cast<balance_decoder>(entry);
}

} // namespace smsbot

#include "app/services/nvo_efunction.h"

#include "app/services/notifier_ini.h"
#include "platform/os/clock.h"
#include "platform/os/host.h"
#include "platform/runtime/script_error.h"
#include "platform/text/gbk.h"

#include <QDir>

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
    if (!balance_decoder_) {
        const nullable_text library = notifier_ini().read("balance/library");
        balance_decoder_ = is_blank(library) ? balance_decoder() : load_balance_decoder(*library);
    }
    if (!*balance_decoder_)
        return stored;

    const std::optional<QByteArray> decoded = (*balance_decoder_)(to_gbk(stored));
    return decoded ? nullable_text(from_gbk(*decoded)) : std::nullopt;
}

} // namespace smsbot

#pragma once

#include "platform/os/balance_decoder.h"
#include "platform/text/text.h"

#include <QDateTime>
#include <QPointer>

namespace smsbot {

// What the program asks of the operating system and of outside libraries.
class nvo_efunction {
public:
    bool ib_active = false;
    QPointer<QObject> io_related;
    QPointer<QObject> io_object;

    int of_register_objects(QObject* object, QObject* related);
    int of_unregister_object(QObject* object);

    QString of_get_user_name() const;
    QString of_get_computer_name() const;
    // To the whole second.
    bool of_set_local_time(const QDateTime& when) const;
    // Non-zero when the folder was created.
    int of_create_directory(const QString& path) const;

    // A card balance as the point-of-sale system stores it, as a number text. Where smsbot.ini names no
    // library under [balance], the stored text is that number text already. The library exports
    //     const char* F2(const char* stored);
    // in GBK, and keeps the memory of its result. One that cannot be loaded is a runtime error.
    nullable_text F2(const QString& stored);

private:
    // Loaded at the first use; holds an empty function when no library is named.
    std::optional<balance_decoder> balance_decoder_;
};

} // namespace smsbot

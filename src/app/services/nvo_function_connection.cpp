#include "app/services/nvo_function.h"

#include "app/services/application_names.h"
#include "app/services/edition.h"
#include "app/services/gnv_efunction.h"
#include "app/services/gnv_gvar.h"
#include "app/services/notifier_ini.h"
#include "app/services/sqlca.h"
#include "platform/database/connection_text.h"
#include "platform/database/sql_row.h"
#include "platform/database/sql_value.h"
#include "platform/database/transaction.h"
#include "platform/os/file_access.h"
#include "platform/os/host.h"
#include "platform/os/registry.h"
#include "platform/runtime/message_box.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace smsbot {
namespace {

// Which of the point-of-sale system's tables the edition reads and writes.
QString kind_of_database()
{
    if (on_restaurant_database())
        return "restaurant";
    if (on_edition(edition::hotel))
        return "hotel";
    return on_edition(edition::retail) ? "retail" : "";
}

void fill_in_connection_values()
{
    const auto stored = [](const char* name) { return or_empty(registry::get(gnv_gvar->is_reg_key, name)); };
    SQLCA.DBMS = stored("DBMS");
    SQLCA.Database = stored("Database");
    SQLCA.ServerName = stored("ServerName");
    SQLCA.LogId = stored("LogId");
    SQLCA.LogPass = stored("LogPass");

    const QString computer = gnv_efunction->of_get_computer_name();
    SQLCA.Lock = "RU";
    SQLCA.DBParm =
        "CommitOnDisconnect='No',PacketSize = 2048,AppName = " + db_parm_quoted(gnv_gvar->is_app_name) +
        ",Host=" + db_parm_quoted(computer.isEmpty() ? "未知计算机" : computer);
    SQLCA.AutoCommit = false;
    SQLCA.schema_arguments = {{"database_kind", kind_of_database()}};

    const nullable_text driver = notifier_ini().read("database/odbc_driver");
    SQLCA.odbc_driver = is_blank(driver) ? host::standard_odbc_driver() : *driver;
}

// QLockFile tells only that it failed; the system tells why.
QString why_not_created(const QString& path)
{
    QFile probe(path);
    if (probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        probe.remove();
        return "原因不明";
    }
    return probe.errorString();
}

QString why_not_read(const QString& path)
{
    QFile probe(path);
    return probe.open(QIODevice::ReadOnly) ? QString("原因不明") : probe.errorString();
}

// A lock file names the computer as QLockFile knows it; a name may differ in case.
bool is_this_computer(const QString& name)
{
    return name.isEmpty() || name.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0 ||
           name.compare(host::computer_name(), Qt::CaseInsensitive) == 0;
}

// False when the operator gives up; otherwise true, connected or refused for another reason.
bool connect_once_free()
{
    using namespace std::chrono_literals;
    const box_request busy{
        .title = gnv_gvar->is_msg_title,
        .text = "数据库 " + SQLCA.Database +
                " 正忙：另一个程序正在写入。\n短信自动发送系统会一直重试，数据库空闲后自动启动。",
        .icon = box_icon::exclamation};
    return show_box_while(busy, 2s, [] { return SQLCA.connect() || !SQLCA.was_busy(); });
}

} // namespace

bool nvo_function::of_connect_db()
{
    fill_in_connection_values();
    const auto refuse = [](const QString& reason) {
        show_box(box_request{.title = gnv_gvar->is_msg_title,
                             .text = "不能连接到数据库:" + SQLCA.Database + "！\n(错误信息：" + reason + ")",
                             .beep = true});
        return false;
    };
    // Without a place to look, the administrator would not know which values are missing, nor where.
    if (SQLCA.Database.isEmpty() && SQLCA.ServerName.isEmpty())
        return refuse("没有找到数据库连接参数：" + registry::place_of(gnv_gvar->is_reg_key) +
                      "中没有 Database，也没有 ServerName");
    // Given up only by the operator: a till that writes lets go in the end.
    if (!SQLCA.connect() && SQLCA.was_busy() && !connect_once_free())
        return false;
    if (!SQLCA.is_connected())
        return refuse(SQLCA.SQLErrText);

    const copy_check check = other_copy();
    if (!check.failure.isEmpty())
        return refuse(check.failure);
    if (check.other_computer && !check.other_computer->isEmpty()) {
        QString text = "短信自动发送系统已经在计算机[" + *check.other_computer + "]上运行！";
        if (!check.lock_file.isEmpty()) {
            text += "\n如果那台计算机上已经没有运行短信自动发送系统，请删除锁文件 " +
                    QDir::toNativeSeparators(check.lock_file) + " 后再启动。";
        }
        message_box(gs_app_title, text, box_icon::stop_sign);
    }
    return !check.other_computer;
}

bool nvo_function::of_reconnect_db()
{
    if (!reconnecting_.is_due(reconnect_schedule::clock::now()) || !SQLCA.connect())
        return false;
    const copy_check check = other_copy();
    if (check.failure.isEmpty() && !check.other_computer) {
        reconnecting_.connected();
        return true;
    }
    SQLCA.disconnect();
    return false;
}

nvo_function::copy_check nvo_function::other_copy()
{
    try {
        return SQLCA.dialect() == sql_dialect::sqlite ? other_copy_on_file() : other_copy_on_server();
    } catch (const connection_lost& error) {
        return {.failure = error.text()};
    }
}

nvo_function::copy_check nvo_function::other_copy_on_file()
{
    database_lock_.reset();
    const QString path = QFileInfo(SQLCA.Database).canonicalFilePath() + "-smsbot.lock";
    database_lock_ = std::make_unique<QLockFile>(path);
    // QLockFile never takes a "stale" lock from a living holder, which keeps a system lock on the file. So a
    // short time only ensures that a killed copy's file yields even when its process number is in use again.
    database_lock_->setStaleLockTime(std::chrono::seconds(1));
    // Another computer's system lock may not pass the network share, so its lock file never counts as left
    // behind, however old it is.
    const auto elsewhere = [&]() -> std::optional<copy_check> {
        QString computer;
        if (!database_lock_->getLockInfo(nullptr, &computer, nullptr) || is_this_computer(computer))
            return std::nullopt;
        return copy_check{.other_computer = computer, .lock_file = path};
    };
    if (auto check = elsewhere())
        return *check;
    if (database_lock_->tryLock())
        return {};
    if (database_lock_->error() != QLockFile::LockFailedError)
        return {.failure = "不能建立锁文件 " + QDir::toNativeSeparators(path) + "：" + why_not_created(path)};
    if (auto check = elsewhere())
        return *check;

    const std::optional<bool> held = is_held_by_a_program(path);
    if (!held)
        return {.failure = "不能读取锁文件 " + QDir::toNativeSeparators(path) + "：" + why_not_read(path)};
    // A copy that is starting has made the file and may not yet hold its lock.
    const bool just_made = qAbs(QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime())) < 2;
    if (*held || just_made)
        return {.other_computer = host::computer_name()};
    // Left by a copy that has ended, and QLockFile could not remove it.
    QFile left_behind(path);
    if (left_behind.remove() && database_lock_->tryLock())
        return {};
    return {.failure = "不能删除已退出的短信自动发送系统留下的锁文件 " + QDir::toNativeSeparators(path) +
                       "：" + left_behind.errorString()};
}

nvo_function::copy_check nvo_function::other_copy_on_server() const
{
    const QString computer = host::computer_name();
    const sql_arguments program{{"key_word", gs_key_word}, {"computer", computer}};
    const auto failed = [] {
        return SQLCA.SQLCode == transaction::failed
                   ? "不能查看数据库上运行的其他短信自动发送系统：" + SQLCA.SQLErrText
                   : QString();
    };

    const auto elsewhere = SQLCA.select_one("copy_on_other_computer", program,
                                            [](const sql_row& row) { return row.text_or_empty("host"); });
    if (QString failure = failed(); !failure.isEmpty())
        return {.failure = failure};
    if (elsewhere)
        return {.other_computer = elsewhere};

    const auto copies = SQLCA.select_one("copies_on_this_computer", program,
                                         [](const sql_row& row) { return row.number_or_zero("copies"); });
    if (QString failure = failed(); !failure.isEmpty())
        return {.failure = failure};
    return {.other_computer = copies.value_or(0) > 1 ? nullable_text(computer) : std::nullopt};
}

} // namespace smsbot

#include "app/services/globals.h"
#include "platform/database/connection_text.h"
#include "platform/os/registry.h"
#include "platform/runtime/message_box.h"

#include <QFileInfo>

namespace smsbot {
namespace {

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

    const nullable_text driver = notifier_ini().read("database/odbc_driver");
    SQLCA.odbc_driver = is_blank(driver) ? host::standard_odbc_driver() : *driver;
}

} // namespace

bool nvo_function::of_connect_db()
{
    fill_in_connection_values();
    if (!SQLCA.connect()) {
        show_box(box_request{.title = gnv_gvar->is_msg_title,
                             .text = "不能连接到数据库:" + SQLCA.Database + "！\n(错误信息：" +
                                     SQLCA.SQLErrText + ")",
                             .beep = true});
        return false;
    }

    const nullable_text computer =
        SQLCA.dialect() == sql_dialect::sqlite ? other_copy_on_file() : other_copy_on_server();
    if (computer && !computer->isEmpty())
        message_box(gs_app_title, "短信自动发送系统已经在计算机[" + *computer + "]上运行！",
                    box_icon::stop_sign);
    return !computer;
}

nullable_text nvo_function::other_copy_on_file()
{
    database_lock_.reset();
    database_lock_ =
        std::make_unique<QLockFile>(QFileInfo(SQLCA.Database).canonicalFilePath() + "-smsbot.lock");
    // QLockFile never takes a "stale" lock from a living holder, which keeps a system lock on the file. So a
    // short time only ensures that a killed copy's file yields even when its process number is in use again.
    database_lock_->setStaleLockTime(std::chrono::seconds(1));
    if (database_lock_->tryLock() || database_lock_->error() != QLockFile::LockFailedError)
        return std::nullopt;

    QString computer;
    database_lock_->getLockInfo(nullptr, &computer, nullptr);
    return computer.isEmpty() ? host::computer_name() : computer;
}

nullable_text nvo_function::other_copy_on_server() const
{
    const QString computer = host::computer_name();
    const sql_arguments program{
        {"database", SQLCA.Database}, {"key_word", gs_key_word}, {"computer", computer}};

    if (auto elsewhere = SQLCA.select_one("copy_on_other_computer", program,
                                          [](const sql_row& row) { return row.text_or_empty("host"); }))
        return elsewhere;

    const auto copies = SQLCA.select_one("copies_on_this_computer", program,
                                         [](const sql_row& row) { return row.number_or_zero("copies"); });
    return copies.value_or(0) > 1 ? nullable_text(computer) : std::nullopt;
}

} // namespace smsbot

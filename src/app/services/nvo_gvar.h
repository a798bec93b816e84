#pragma once

#include <QString>

#include <chrono>

namespace smsbot {

// A request's limit where smsbot.ini sets none.
inline constexpr std::chrono::milliseconds standard_gateway_time_limit = std::chrono::seconds(30);

// The settings holder. Start-up fills the fields that begin empty; after that it is only read.
struct nvo_gvar {
    QString is_msg_title = "系统提示";
    QString is_app_ver_name;
    // What the database server knows this program by; the single-instance guard looks for it as gs_key_word.
    QString is_app_name = "SmsPilot";
    QString is_ini_file;
    QString is_app_dir;
    // The key of the installation values AppVerName, AppDir and RegKey.
    QString is_reg_path = R"(HKEY_LOCAL_MACHINE\Software\torv\smspilot)";
    // The key of the point-of-sale system's connection values.
    QString is_reg_key;
    QString is_date_format = "yyyy-mm-dd";
    QString is_number_format = "#,##0.##";
    QString is_money_format = "#,##0.00";
    bool ib_show_row_no = true;
    QString is_branch_no;
    QString is_stock_no;
    qint16 ii_lunar_birthday = 0;
    // How long one request to the gateway may take. Start-up reads it from smsbot.ini.
    std::chrono::milliseconds gateway_time_limit = standard_gateway_time_limit;
};

} // namespace smsbot

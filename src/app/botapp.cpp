#include "app/botapp.h"

#include "app/services/gb_setup_done.h"
#include "app/services/gnv_function.h"
#include "app/services/gnv_gvar.h"
#include "app/services/notifier_ini.h"
#include "app/services/tell_operator.h"
#include "app/w_system_error.h"
#include "app/w_version_setup.h"
#include "platform/os/host.h"
#include "platform/os/registry.h"
#include "platform/runtime/ending.h"
#include "platform/text/decimal.h"
#include "platform/ui/box_window.h"

#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include <algorithm>

namespace smsbot {
namespace {

std::chrono::milliseconds read_gateway_time_limit(const ini_file& ini)
{
    using namespace std::chrono;
    const decimal stated = to_decimal(or_empty(ini.read("gateway/timeout_seconds")));
    const milliseconds limit((stated * 1000).to_whole());
    // Never 0, which would mean no limit at all.
    return limit > 0ms ? std::min<milliseconds>(limit, 24h) : standard_gateway_time_limit;
}

void read_notifier_settings()
{
    gnv_gvar->is_ini_file = host::home_folder() + "/smsbot.ini";
    gnv_gvar->gateway_time_limit = read_gateway_time_limit(notifier_ini());
}

void read_installation_values()
{
    const auto read = [](const char* name, QString& field) {
        field = registry::get(gnv_gvar->is_reg_path, name).value_or(field);
    };
    read("AppVerName", gnv_gvar->is_app_ver_name);
    read("AppDir", gnv_gvar->is_app_dir);
    read("RegKey", gnv_gvar->is_reg_key);
}

void prepare_program_folder()
{
    if (gnv_gvar->is_app_dir.isEmpty()) {
        gnv_gvar->is_app_dir = QDir::toNativeSeparators(
            host::is_development_run() ? QDir::currentPath() : QCoreApplication::applicationDirPath());
    }
}

void keep_registry_private()
{
    if (const nullable_text done = registry::keep_private())
        tell_operator(*done);
}

bool has_chosen_database()
{
    if (!gnv_gvar->is_app_ver_name.isEmpty())
        return true;
    if (w_version_setup().Open() != "1")
        return false;
    read_installation_values();
    gb_setup_done = true;
    return true;
}

bool has_gateway_account(const botapp::windows& to_open)
{
    if (to_open.missing_gateway_part() == "link_net_ref" && to_open.ask_gateway_settings() != "1")
        return false;
    if (!to_open.missing_gateway_part())
        return true;
    tell_operator("请设置短信连接参数用户和密码！");
    return to_open.ask_gateway_settings() == "1";
}

script_error error_being_handled()
{
    try {
        throw;
    } catch (const script_error& error) {
        return error;
    } catch (const std::exception& error) {
        return {error_number::unexpected, QString::fromUtf8(error.what())};
    } catch (...) {
        return {error_number::unexpected, "未知错误"};
    }
}

QString window_name_of(const QObject* object)
{
    while (object && !object->isWidgetType())
        object = object->parent();
    return object ? static_cast<const QWidget*>(object)->window()->objectName() : QString();
}

} // namespace

botapp::botapp(int& argc, char** argv)
    : QApplication(argc, argv), real_boxes_(show_box.replace(show_box_window)),
      real_waiting_boxes_(show_box_while.replace(show_box_window_while))
{
    setApplicationName("botapp");
    setWindowIcon(QIcon(":/image/botapp.ico"));
    // The main window spends most of its life hidden.
    setQuitOnLastWindowClosed(false);

    // For Qt's own texts, such as the menu of a text box.
    auto* chinese = new QTranslator(this);
    if (chinese->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(chinese);
}

botapp::~botapp()
{
    close();
}

int botapp::run(const windows& to_open)
{
    const auto closing = qScopeGuard([this] { close(); });
    try {
        if (!open(to_open))
            return EXIT_FAILURE;
    } catch (...) {
        systemerror(nullptr);
        error_window_->exec();
        return EXIT_FAILURE;
    }
    return exec();
}

bool botapp::open(const windows& to_open)
{
    globals_.emplace();
    read_notifier_settings();
    keep_registry_private();
    read_installation_values();
    prepare_program_folder();
    if (!has_chosen_database() || !gnv_function->of_connect_db())
        return false;
    gnv_function->of_init_branch();
    if (!has_gateway_account(to_open))
        return false;

    main_window_ = to_open.open_main_window();
    main_window_->setAttribute(Qt::WA_DeleteOnClose);
    connect(main_window_, &QObject::destroyed, this, [] { exit(); });
    return true;
}

void botapp::close()
{
    if (main_window_)
        main_window_->disconnect(this);
    delete error_window_;
    delete main_window_;
    globals_.reset();
}

bool botapp::notify(QObject* receiver, QEvent* event)
{
    // The handler may destroy its own object before it throws.
    const QPointer<QObject> origin = receiver;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        systemerror(origin);
        return true;
    }
}

// One window however many errors there are, and it does not wait: the program runs unattended.
void botapp::systemerror(const QObject* origin)
{
    const script_error error = error_being_handled();
    qWarning("error %d: %s", static_cast<int>(error.number()), error.what());

    if (!error_window_) {
        error_window_ = new w_system_error;
        // Not quit(), which would have the main window ask its exit question. A tick or a manual send under
        // way ends once the message in flight is recorded.
        connect(error_window_, &w_system_error::halt_requested, this, [] {
            set_ending(true);
            exit();
        });
    }
    error_window_->show_error(error, window_name_of(origin));
    if (!error_window_->isVisible()) {
        // Beside a modal dialog it could not be used unless it is modal too.
        error_window_->setModal(activeModalWidget() != nullptr);
        error_window_->show();
    }
}

} // namespace smsbot

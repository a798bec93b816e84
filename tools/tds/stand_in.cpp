#include "tds/stand_in.h"

#include "tds/session.h"

#include <QTcpServer>

namespace smsbot::tds {
namespace {

// How often the listener looks whether it is to stop or to refuse.
constexpr int poll_ms = 50;

// Hands each accepted socket on as it is, to be served in a thread of its own.
class listener : public QTcpServer {
public:
    explicit listener(std::function<void(qintptr)> accepted) : accepted_(std::move(accepted)) {}

protected:
    void incomingConnection(qintptr socket) override { accepted_(socket); }

private:
    std::function<void(qintptr)> accepted_;
};

} // namespace

stand_in::stand_in(const QString& database_file, const QString& schema_script)
    : file_(database_file), declared_(catalogue::from_script(schema_script))
{
    std::promise<quint16> ready;
    std::future<quint16> port = ready.get_future();
    listener_ = std::thread([this, &ready] { serve(ready); });
    try {
        port_ = port.get();
    } catch (...) {
        listener_.join();
        throw;
    }
}

stand_in::~stand_in()
{
    stopping_ = true;
    listener_.join();
    std::vector<std::thread> threads;
    {
        const std::lock_guard lock(mutex_);
        threads = std::move(session_threads_);
    }
    for (std::thread& thread : threads)
        thread.join();
}

QString stand_in::server_name() const
{
    return QString("127.0.0.1,%1").arg(port_);
}

void stand_in::serve(std::promise<quint16>& ready)
{
    listener server([this](qintptr socket) { start_session(socket); });
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        ready.set_exception(std::make_exception_ptr(std::runtime_error(server.errorString().toStdString())));
        return;
    }
    const quint16 port = server.serverPort();
    ready.set_value(port);
    listening_ = true;
    while (!stopping_) {
        if (refusing_) {
            server.close();
            listening_ = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(poll_ms));
            continue;
        }
        if (!server.isListening() && !server.listen(QHostAddress::LocalHost, port)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(poll_ms));
            continue;
        }
        listening_ = true;
        server.waitForNewConnection(poll_ms);
    }
}

void stand_in::start_session(qintptr socket)
{
    const std::lock_guard lock(mutex_);
    const int spid = next_spid_++;
    if (silent_)
        stalled_.insert(spid);
    session_threads_.emplace_back([this, socket, spid] {
        auto served = std::make_shared<session>(*this, socket, spid);
        {
            const std::lock_guard added(mutex_);
            sessions_.push_back(served);
        }
        served->serve();
        const std::lock_guard removed(mutex_);
        std::erase(sessions_, served);
        session_ended_.notify_all();
    });
}

void stand_in::declare(const QString& table, const QString& column, const QString& type)
{
    const std::optional<column_type> parsed = column_type::parse(type);
    if (!parsed)
        throw std::invalid_argument("unknown column type: " + type.toStdString());
    const std::lock_guard lock(mutex_);
    column_type declared = *parsed;
    if (const auto before = declared_.find(table, column))
        declared.nullable = before->nullable;
    declared_.set(table, column, declared);
}

void stand_in::deny(const QString& table)
{
    const std::lock_guard lock(mutex_);
    denied_ << table;
}

void stand_in::answer_as(server_version version)
{
    const std::lock_guard lock(mutex_);
    version_ = version;
}

std::vector<session_info> stand_in::sessions() const
{
    std::vector<std::shared_ptr<session>> listed;
    {
        const std::lock_guard lock(mutex_);
        listed = sessions_;
    }
    std::vector<session_info> result;
    for (const auto& each : listed)
        if (session_info info = each->info(); !info.database.isEmpty())
            result.push_back(std::move(info));
    return result;
}

std::vector<received_request> stand_in::received() const
{
    const std::lock_guard lock(mutex_);
    return received_;
}

void stand_in::forget_received()
{
    const std::lock_guard lock(mutex_);
    received_.clear();
}

void stand_in::record(const received_request& request)
{
    const std::lock_guard lock(mutex_);
    received_.push_back(request);
}

std::optional<int> stand_in::database_id(const QString& name, bool logging_in)
{
    const std::lock_guard lock(mutex_);
    const QString key = name.toLower();
    if (const auto found = database_ids_.find(key); found != database_ids_.end())
        return found->second;
    if (!logging_in)
        return std::nullopt;
    const int id = static_cast<int>(database_ids_.size()) + 1;
    database_ids_[key] = id;
    return id;
}

void stand_in::hang_up(int spid)
{
    std::unique_lock lock(mutex_);
    const auto matching = [&] {
        return std::ranges::find_if(sessions_, [&](const auto& each) { return each->spid() == spid; });
    };
    if (const auto found = matching(); found != sessions_.end())
        (*found)->hang_up();
    session_ended_.wait(lock, [&] { return matching() == sessions_.end(); });
}

void stand_in::hang_up_all()
{
    std::unique_lock lock(mutex_);
    for (const auto& each : sessions_)
        each->hang_up();
    session_ended_.wait(lock, [&] { return sessions_.empty(); });
}

void stand_in::refuse()
{
    refusing_ = true;
    wait_until_listening(false);
}

void stand_in::accept()
{
    refusing_ = false;
    wait_until_listening(true);
}

void stand_in::go_silent()
{
    const std::lock_guard lock(mutex_);
    silent_ = true;
}

void stand_in::freeze(int spid)
{
    const std::lock_guard lock(mutex_);
    stalled_.insert(spid);
}

void stand_in::freeze_all()
{
    const std::lock_guard lock(mutex_);
    for (const auto& each : sessions_)
        stalled_.insert(each->spid());
}

void stand_in::release()
{
    const std::lock_guard lock(mutex_);
    silent_ = false;
    stalled_.clear();
}

bool stand_in::stalled(int spid) const
{
    const std::lock_guard lock(mutex_);
    return stalled_.contains(spid);
}

void stand_in::wait_until_listening(bool listening) const
{
    while (listening_ != listening)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace smsbot::tds

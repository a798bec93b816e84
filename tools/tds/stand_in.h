#pragma once

#include "tds/catalogue.h"
#include "tds/engine.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace smsbot::tds {

// One request as the stand-in received it.
struct received_request {
    enum kind_t { login, sql_batch, rpc, transaction_manager };

    int spid = 0;
    kind_t kind = sql_batch;
    // The procedure of a call (sp_prepare, sp_execute, sp_cursoropen...); begin, commit or rollback for the
    // transaction manager.
    QString procedure;
    // The batch, or the statement that a call prepares or runs.
    QString text;
    // How a call declares its parameters, such as "@P1 nvarchar(4000),@P2 int".
    QString declaration;
    std::vector<QVariant> values;
};

class session;

// A SQL Server on loopback, as far as a TDS 7 client sees one, that answers from an SQLite file. It reports
// each column with the type that a SQL Server schema script declares for it, enforces the declared widths,
// keeps per-session state such as the isolation level, and lists its sessions in sysprocesses.
class stand_in {
public:
    // The file must exist and hold the tables; the script gives their SQL Server types.
    stand_in(const QString& database_file, const QString& schema_script);
    ~stand_in();
    Q_DISABLE_COPY_MOVE(stand_in)

    quint16 port() const { return port_; }
    // What a client puts as the server: "127.0.0.1,port".
    QString server_name() const;

    // Declares a column with another type, such as "VARCHAR(20)" in code page 936; for statements from now
    // on.
    void declare(const QString& table, const QString& column, const QString& type);
    // Refuses every statement that names the table, as SQL Server refuses a login without the permission;
    // for statements from now on.
    void deny(const QString& table);
    // Answers as that SQL Server does, refusing what it lacks; for statements from now on. The stand-in
    // starts as SQL Server 2012.
    void answer_as(server_version version);

    std::vector<session_info> sessions() const;
    std::vector<received_request> received() const;
    void forget_received();

    // Closes one session's connection, or every one's, at once and without a word.
    void hang_up(int spid);
    void hang_up_all();
    // While refusing, new connections fail as to a server that is down; the port stays ours.
    void refuse();
    void accept();

    // Stalls, as a server or a network that stops answering without closing anything. While silent, new
    // connections are accepted and then never answered, not even their pre-login. A frozen session reads
    // what its client sends and answers nothing. Both last until release(), and a stalled session then
    // answers what it was sent meanwhile, in order. A client that hangs up ends its session at once.
    //
    // A session stalls from its next request on: freeze the sessions listed by sessions() (by spid), or all
    // that are live, and a connection opened afterwards is not frozen unless the server is silent as well.
    // These may be called from any thread while clients wait, and the stand-in may be destroyed while
    // stalled: its sessions end without answering. A client that closes its connection may wait for an
    // answer first, so release before closing one that has no time-out. So a test can hold a client in its
    // own time-outs:
    //
    //     server.freeze_all();      // the program's next statement gets no answer
    //     ...                       // the window is expected to answer meanwhile
    //     server.release();         // the statement is answered, late
    void go_silent();
    void freeze(int spid);
    void freeze_all();
    void release();

private:
    friend class session;

    void serve(std::promise<quint16>& ready);
    void start_session(qintptr socket);
    void record(const received_request& request);
    void wait_until_listening(bool listening) const;
    bool stalled(int spid) const;
    // Numbers a database when it is first logged in to.
    std::optional<int> database_id(const QString& name, bool logging_in = false);

    const QString file_;
    quint16 port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::atomic<bool> refusing_ = false;
    bool silent_ = false;
    std::atomic<bool> listening_ = false;
    std::thread listener_;

    mutable std::mutex mutex_;
    std::condition_variable session_ended_;
    catalogue declared_;
    QStringList denied_;
    server_version version_ = server_version::sql_server_2012;
    std::vector<std::shared_ptr<session>> sessions_;
    std::vector<std::thread> session_threads_;
    std::vector<received_request> received_;
    std::set<int> stalled_;
    std::map<QString, int> database_ids_{{"master", 1}, {"tempdb", 2}, {"model", 3}, {"msdb", 4}};
    int next_spid_ = 51;
};

} // namespace smsbot::tds

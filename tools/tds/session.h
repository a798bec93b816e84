#pragma once

#include "tds/engine.h"
#include "tds/wire.h"

#include <QTcpSocket>

#include <atomic>
#include <map>

namespace smsbot::tds {

class stand_in;
class writer;
struct received_request;

// One client's connection, served in a thread of its own from login to hang-up.
class session {
public:
    session(stand_in& server, qintptr socket, int spid);

    void serve();
    void hang_up() { hanging_up_ = true; }
    session_info info() const;
    int spid() const { return spid_; }

private:
    // What a call declares of its parameters, such as "@P1 nvarchar(4000),@P2 varchar(20)".
    struct declared_parameters {
        QStringList names;
        // Those declared VARCHAR or CHAR.
        QStringList narrow;
    };
    struct prepared {
        QString text;
        declared_parameters parameters;
    };
    struct cursor {
        result_set rows;
        // Rows before the next one; and the first row of the last fetch, counting from 1.
        qsizetype position = 0;
        qsizetype fetched_from = 0;
    };
    struct call {
        QString procedure;
        std::vector<parameter> parameters;
    };

    std::optional<std::pair<message_type, QByteArray>> read_message();
    // Reads on without answering while the server stalls this session; false once it is to end.
    bool wait_while_stalled();
    bool ending() const;
    void send(const QByteArray& message);

    void pre_login();
    bool login(const QByteArray& message);
    void sql_batch(const QByteArray& message);
    void rpc(const QByteArray& message);
    void transaction_request(const QByteArray& message);

    void run_call(const call& request, writer& out, bool last);
    // Writes the rows that a fetch of the type asks for, or returns where the cursor stands where it asks
    // for that. The row number is where an absolute fetch starts, or how far a relative one moves.
    std::vector<std::pair<QString, qint64>> fetch(cursor& open, qint64 type, qint64 row_number,
                                                  qsizetype wanted, writer& out) const;
    // Statements' results, each closed by DONE, or DONEINPROC inside a call.
    bool write_outcomes(writer& out, const std::vector<outcome>& outcomes, bool in_call, bool more_after);
    void write_transaction_changes(writer& out);
    void write_done(writer& out, quint8 token, quint16 status, qint64 count = 0) const;
    void write_error(writer& out, const server_error& error) const;
    void write_columns(writer& out, const result_set& rows) const;
    void write_rows(writer& out, const result_set& rows, qsizetype from, qsizetype to) const;
    void write_return_value(writer& out, int ordinal, const QString& name, qint64 value) const;
    void write_env_change(writer& out, quint8 type, const QByteArray& new_value,
                          const QByteArray& old_value) const;

    static declared_parameters parameters_of(const QString& declaration);
    std::vector<outcome> run(const QString& text, const declared_parameters& declared,
                             const std::vector<parameter>& values, bool in_call);
    void note(const received_request& request);

    stand_in& server_;
    const int spid_;
    QTcpSocket socket_;
    QByteArray buffer_;
    std::atomic<bool> hanging_up_ = false;

    // What the engine changes as statements run, and the copy that other threads read.
    session_info working_;
    mutable std::mutex mutex_;
    session_info info_;
    std::unique_ptr<engine> engine_;
    quint32 version_ = 0;
    qsizetype packet_size_ = 4096;
    std::map<int, prepared> prepared_;
    std::map<int, cursor> cursors_;
    int next_handle_ = 1;
    quint64 transaction_ = 0;
};

} // namespace smsbot::tds

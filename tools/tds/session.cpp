#include "tds/session.h"

#include "tds/stand_in.h"

#include <QRegularExpression>
#include <QtEndian>

namespace smsbot::tds {
namespace {

// How often a waiting session looks whether it is to hang up.
constexpr int poll_ms = 50;
constexpr qsizetype smallest_packet = 512;
constexpr qsizetype largest_packet = 32767;
constexpr quint32 tds_7_2 = 0x72090002;
constexpr quint32 tds_7_4 = 0x74000004;

enum token : quint8 {
    colmetadata = 0x81,
    error_token = 0xAA,
    loginack = 0xAD,
    envchange = 0xE3,
    row_token = 0xD1,
    returnstatus = 0x79,
    returnvalue = 0xAC,
    done = 0xFD,
    doneproc = 0xFE,
    doneinproc = 0xFF,
};

enum done_status : quint16 {
    done_final = 0x00,
    done_more = 0x01,
    done_error = 0x02,
    done_count = 0x10,
    done_attention = 0x20
};

enum env_type : quint8 {
    env_database = 1,
    env_language = 2,
    env_packet_size = 4,
    env_collation = 7,
    env_begin = 8,
    env_commit = 9,
    env_rollback = 10,
};

// The procedures that a call may name by number.
const std::map<quint16, QString> procedures{
    {1, "sp_cursor"},         {2, "sp_cursoropen"},      {3, "sp_cursorprepare"}, {4, "sp_cursorexecute"},
    {5, "sp_cursorprepexec"}, {6, "sp_cursorunprepare"}, {7, "sp_cursorfetch"},   {8, "sp_cursoroption"},
    {9, "sp_cursorclose"},    {10, "sp_executesql"},     {11, "sp_prepare"},      {12, "sp_execute"},
    {13, "sp_prepexec"},      {14, "sp_prepexecrpc"},    {15, "sp_unprepare"}};

// What each procedure does, and where its parameters stand. A call gives them in this order, whether or not
// it names them.
struct procedure {
    static constexpr int none = -1;
    enum action_t {
        execute_sql,
        prepare,
        prepare_and_execute,
        execute,
        unprepare,
        open_cursor,
        prepare_cursor,
        execute_cursor,
        prepare_and_open_cursor,
        fetch,
        close_cursor,
        set_option,
        unknown,
    };
    action_t action = unknown;
    // A prepared statement's handle, or a cursor's.
    int handle = none;
    int statement = none;
    // The statement's parameters, such as "@P1 nvarchar(4000),@P2 int".
    int declaration = none;
    int scroll_options = none;
    int concurrency_options = none;
    // The first value bound to the statement; the rest follow it.
    int values = none;
    int fetch_type = none;
    int row_number = none;
    int row_count = none;
};

const procedure unknown_procedure{};

// By name in lower case.
const std::map<QString, procedure>& procedures_by_name()
{
    static const std::map<QString, procedure> table{
        {"sp_executesql", {.action = procedure::execute_sql, .statement = 0, .declaration = 1, .values = 2}},
        {"sp_prepare", {.action = procedure::prepare, .handle = 0, .statement = 2, .declaration = 1}},
        {"sp_prepexec",
         {.action = procedure::prepare_and_execute,
          .handle = 0,
          .statement = 2,
          .declaration = 1,
          .values = 3}},
        {"sp_execute", {.action = procedure::execute, .handle = 0, .values = 1}},
        {"sp_unprepare", {.action = procedure::unprepare, .handle = 0}},
        {"sp_cursorunprepare", {.action = procedure::unprepare, .handle = 0}},
        {"sp_cursoropen",
         {.action = procedure::open_cursor,
          .handle = 0,
          .statement = 1,
          .declaration = 5,
          .scroll_options = 2,
          .concurrency_options = 3,
          .values = 6}},
        {"sp_cursorprepare",
         {.action = procedure::prepare_cursor,
          .handle = 0,
          .statement = 2,
          .declaration = 1,
          .scroll_options = 4,
          .concurrency_options = 5}},
        {"sp_cursorexecute", {.action = procedure::execute_cursor, .handle = 0, .values = 5}},
        {"sp_cursorprepexec",
         {.action = procedure::prepare_and_open_cursor,
          .handle = 0,
          .statement = 3,
          .declaration = 2,
          .scroll_options = 4,
          .concurrency_options = 5,
          .values = 7}},
        {"sp_cursorfetch",
         {.action = procedure::fetch, .handle = 0, .fetch_type = 1, .row_number = 2, .row_count = 3}},
        {"sp_cursorclose", {.action = procedure::close_cursor, .handle = 0}},
        {"sp_cursoroption", {.action = procedure::set_option}},
        {"sp_cursor", {.action = procedure::set_option}},
    };
    return table;
}

enum fetch : int {
    fetch_first = 1,
    fetch_next = 2,
    fetch_previous = 4,
    fetch_last = 8,
    fetch_absolute = 0x10,
    fetch_relative = 0x20,
    // Asks where the cursor stands rather than for rows.
    fetch_info = 0x100,
};

QString descrambled(QByteArray bytes)
{
    for (char& byte : bytes) {
        const auto plain = static_cast<quint8>(static_cast<quint8>(byte) ^ 0xA5);
        byte = static_cast<char>(static_cast<quint8>(plain << 4 | plain >> 4));
    }
    return reader::from_ucs2(bytes);
}

QByteArray descriptor_bytes(quint64 descriptor)
{
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian(descriptor, bytes.data());
    return bytes;
}

qint64 number_of(const std::vector<parameter>& parameters, size_t index, qint64 otherwise = 0)
{
    return index < parameters.size() && !parameters[index].value.isNull()
               ? parameters[index].value.toLongLong()
               : otherwise;
}

QString text_of(const std::vector<parameter>& parameters, size_t index)
{
    return index < parameters.size() ? parameters[index].value.toString() : QString();
}

} // namespace

session::session(stand_in& server, qintptr socket, int spid) : server_(server), spid_(spid)
{
    socket_.setSocketDescriptor(socket);
    working_.spid = spid;
    info_.spid = spid;
}

session_info session::info() const
{
    const std::lock_guard lock(mutex_);
    return info_;
}

std::optional<std::pair<message_type, QByteArray>> session::read_message()
{
    const auto fill = [&](qsizetype size) {
        while (buffer_.size() < size) {
            if (ending())
                return false;
            if (socket_.bytesAvailable() > 0 || socket_.waitForReadyRead(poll_ms))
                buffer_ += socket_.readAll();
        }
        return true;
    };
    QByteArray message;
    quint8 type = 0;
    for (;;) {
        if (!fill(packet_header_size))
            return std::nullopt;
        type = static_cast<quint8>(buffer_[0]);
        const quint8 status = static_cast<quint8>(buffer_[1]);
        const quint16 length = qFromBigEndian<quint16>(buffer_.constData() + 2);
        if (length < packet_header_size || !fill(length))
            return std::nullopt;
        message += buffer_.mid(packet_header_size, length - packet_header_size);
        buffer_.remove(0, length);
        if (status & end_of_message)
            return std::pair{static_cast<message_type>(type), message};
    }
}

bool session::ending() const
{
    return hanging_up_ || server_.stopping_ || socket_.state() != QAbstractSocket::ConnectedState;
}

bool session::wait_while_stalled()
{
    while (server_.stalled(spid_)) {
        if (ending())
            return false;
        if (socket_.waitForReadyRead(poll_ms))
            buffer_ += socket_.readAll();
    }
    return true;
}

void session::send(const QByteArray& message)
{
    socket_.write(packets(message_type::reply, message, packet_size_, static_cast<quint16>(spid_)));
    while (socket_.bytesToWrite() > 0 && socket_.state() == QAbstractSocket::ConnectedState && !hanging_up_)
        socket_.waitForBytesWritten(poll_ms);
}

void session::serve()
{
    try {
        bool logged_in = false;
        while (const auto message = read_message()) {
            if (!wait_while_stalled())
                break;
            const auto& [type, body] = *message;
            if (!logged_in) {
                if (type == message_type::pre_login)
                    pre_login();
                else if (type == message_type::login)
                    logged_in = login(body);
                else
                    break;
            } else if (type == message_type::sql_batch)
                sql_batch(body);
            else if (type == message_type::rpc)
                rpc(body);
            else if (type == message_type::transaction_manager)
                transaction_request(body);
            else if (type == message_type::attention) {
                writer out;
                write_done(out, done, done_attention);
                send(out.bytes());
            } else
                break;
            const std::lock_guard lock(mutex_);
            info_ = working_;
        }
    } catch (const std::exception&) {
        // A client that breaks the protocol is hung up on, as SQL Server would.
    }
    socket_.abort();
    engine_.reset();
}

void session::pre_login()
{
    // A version, and "encryption not supported".
    writer out;
    out.u8(0).u16_big(11).u16_big(6).u8(1).u16_big(17).u16_big(1).u8(0xFF);
    out.raw(QByteArray::fromHex("0b0008340000")).u8(2);
    send(out.bytes());
}

bool session::login(const QByteArray& message)
{
    reader in(message);
    in.seek(4);
    version_ = in.u32();
    const quint32 asked_packet_size = in.u32();
    const auto field = [&](int place, bool scrambled = false) {
        in.seek(place);
        const quint16 offset = in.u16();
        const quint16 characters = in.u16();
        in.seek(offset);
        const QByteArray bytes = in.take(qsizetype{2} * characters);
        return scrambled ? descrambled(bytes) : reader::from_ucs2(bytes);
    };
    working_.host = field(36);
    working_.login = field(40);
    working_.program = field(48);
    working_.database = field(68);
    if (working_.database.isEmpty())
        working_.database = "master";
    const QString password = field(44, true);
    note({.spid = spid_, .kind = received_request::login, .text = working_.login, .values = {password}});
    version_ = std::min(version_, tds_7_4);
    if (asked_packet_size > 0)
        packet_size_ = std::clamp<qsizetype>(asked_packet_size, smallest_packet, largest_packet);
    server_.database_id(working_.database, true);

    writer out;
    try {
        engine_ = std::make_unique<engine>(
            server_.file_,
            server_view{.declared_types =
                            [this] {
                                const std::lock_guard lock(server_.mutex_);
                                return server_.declared_;
                            },
                        .denied_tables =
                            [this] {
                                const std::lock_guard lock(server_.mutex_);
                                return server_.denied_;
                            },
                        .sessions = [this] { return server_.sessions(); },
                        .database_id = [this](const QString& name) { return server_.database_id(name); },
                        .version =
                            [this] {
                                const std::lock_guard lock(server_.mutex_);
                                return server_.version_;
                            }},
            working_);
    } catch (const std::runtime_error& failure) {
        write_error(out, {4060, 11,
                          QString("Cannot open database \"%1\" requested by the login. %2")
                              .arg(working_.database, failure.what())});
        write_done(out, done, done_error);
        send(out.bytes());
        return false;
    }

    write_env_change(out, env_database, (writer().b_text(working_.database)).bytes(),
                     writer().b_text("master").bytes());
    write_env_change(out, env_collation, writer().u8(5).raw(server_collation()).bytes(),
                     writer().u8(0).bytes());
    write_env_change(out, env_language, writer().b_text("us_english").bytes(), writer().b_text("").bytes());
    const QString size = QString::number(packet_size_);
    write_env_change(out, env_packet_size, writer().b_text(size).bytes(), writer().b_text(size).bytes());

    writer ack;
    ack.u8(1).u32(qToBigEndian(version_)).b_text("TDS stand-in").raw(QByteArray::fromHex("0b000834"));
    out.u8(loginack).u16(static_cast<quint16>(ack.size())).raw(ack.bytes());
    write_done(out, done, done_final);
    {
        // Listed before the client hears that it is in, so that it finds itself at once.
        const std::lock_guard lock(mutex_);
        info_ = working_;
    }
    send(out.bytes());
    return true;
}

void session::note(const received_request& request)
{
    server_.record(request);
}

void session::write_env_change(writer& out, quint8 type, const QByteArray& new_value,
                               const QByteArray& old_value) const
{
    out.u8(envchange)
        .u16(static_cast<quint16>(1 + new_value.size() + old_value.size()))
        .u8(type)
        .raw(new_value)
        .raw(old_value);
}

void session::write_done(writer& out, quint8 kind, quint16 status, qint64 count) const
{
    out.u8(kind).u16(status).u16(0);
    if (version_ >= tds_7_2)
        out.u64(static_cast<quint64>(count));
    else
        out.u32(static_cast<quint32>(count));
}

void session::write_error(writer& out, const server_error& error) const
{
    writer body;
    body.u32(static_cast<quint32>(error.number))
        .u8(1)
        .u8(static_cast<quint8>(error.severity))
        .us_text(error.text);
    body.b_text("127.0.0.1").b_text("");
    if (version_ >= tds_7_2)
        body.u32(1);
    else
        body.u16(1);
    out.u8(error_token).u16(static_cast<quint16>(body.size())).raw(body.bytes());
}

void session::write_columns(writer& out, const result_set& rows) const
{
    out.u8(colmetadata).u16(static_cast<quint16>(rows.names.size()));
    for (size_t i = 0; i < rows.names.size(); ++i) {
        const column_type& type = rows.types[i];
        if (version_ >= tds_7_2)
            out.u32(0);
        else
            out.u16(0);
        // Nullable, and updatable where unknown.
        out.u16(static_cast<quint16>((type.nullable ? 0x01 : 0x00) | 0x08));
        type.write_type_info(out);
        out.b_text(rows.names[i]);
    }
}

void session::write_rows(writer& out, const result_set& rows, qsizetype from, qsizetype to) const
{
    for (qsizetype r = from; r < to; ++r) {
        out.u8(row_token);
        for (size_t i = 0; i < rows.types.size(); ++i)
            rows.types[i].write_value(out, rows.rows[r][i]);
    }
}

void session::write_return_value(writer& out, int ordinal, const QString& name, qint64 value) const
{
    out.u8(returnvalue).u16(static_cast<quint16>(ordinal)).b_text(name).u8(1);
    if (version_ >= tds_7_2)
        out.u32(0);
    else
        out.u16(0);
    out.u16(0x01);
    const column_type integer{.kind = column_type::integer};
    integer.write_type_info(out);
    integer.write_value(out, value);
}

void session::write_transaction_changes(writer& out)
{
    for (const engine::transaction_event event : engine_->take_transaction_events()) {
        const QByteArray none = writer().u8(0).bytes();
        if (event == engine::transaction_event::began) {
            ++transaction_;
            write_env_change(out, env_begin, writer().u8(8).raw(descriptor_bytes(transaction_)).bytes(),
                             none);
        } else {
            write_env_change(out, event == engine::transaction_event::committed ? env_commit : env_rollback,
                             none, writer().u8(8).raw(descriptor_bytes(transaction_)).bytes());
        }
    }
}

bool session::write_outcomes(writer& out, const std::vector<outcome>& outcomes, bool in_call, bool more_after)
{
    const quint8 kind = in_call ? doneinproc : done;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const outcome& each = outcomes[i];
        const bool more = more_after || i + 1 < outcomes.size();
        write_transaction_changes(out);
        if (each.error) {
            write_error(out, *each.error);
            write_done(out, kind, static_cast<quint16>(done_error | (more_after ? done_more : 0)));
            return false;
        }
        if (each.rows) {
            write_columns(out, *each.rows);
            write_rows(out, *each.rows, 0, static_cast<qsizetype>(each.rows->rows.size()));
        }
        write_done(out, kind, static_cast<quint16>((each.count ? done_count : 0) | (more ? done_more : 0)),
                   each.count.value_or(0));
    }
    if (outcomes.empty())
        write_done(out, kind, more_after ? done_more : done_final);
    return true;
}

session::declared_parameters session::parameters_of(const QString& declaration)
{
    static const QRegularExpression each(R"((@\w+)\s+(\w+))");
    declared_parameters declared;
    for (const QRegularExpressionMatch& match : each.globalMatch(declaration)) {
        declared.names << match.captured(1);
        const QString type = match.captured(2).toLower();
        if (type == "varchar" || type == "char")
            declared.narrow << match.captured(1);
    }
    return declared;
}

std::vector<outcome> session::run(const QString& text, const declared_parameters& declared,
                                  const std::vector<parameter>& values, bool in_call)
{
    std::map<QString, QVariant> bound;
    for (size_t i = 0; i < values.size(); ++i) {
        const QString name =
            values[i].name.isEmpty() ? declared.names.value(static_cast<qsizetype>(i)) : values[i].name;
        bound[name] = values[i].value;
    }
    const engine::options before = engine_->current_options();
    std::vector<outcome> outcomes = engine_->run_batch(text, bound, declared.narrow);
    // A SET inside a procedure call ends with the call.
    if (in_call)
        engine_->restore_options(before);
    return outcomes;
}

void session::sql_batch(const QByteArray& message)
{
    reader in(message);
    if (version_ >= tds_7_2)
        in.seek(in.u32());
    const QString text = in.text((message.size() - in.position()) / 2);
    note({.spid = spid_, .kind = received_request::sql_batch, .text = text});
    writer out;
    write_outcomes(out, engine_->run_batch(text), false, false);
    send(out.bytes());
}

void session::rpc(const QByteArray& message)
{
    reader in(message);
    if (version_ >= tds_7_2)
        in.seek(in.u32());
    std::vector<call> calls;
    while (!in.at_end()) {
        call request;
        const quint16 name_length = in.u16();
        if (name_length == 0xFFFF) {
            const quint16 id = in.u16();
            request.procedure = procedures.contains(id) ? procedures.at(id) : QString::number(id);
        } else {
            request.procedure = in.text(name_length);
        }
        in.u16();
        while (!in.at_end()) {
            const auto next = static_cast<quint8>(in.bytes()[in.position()]);
            if (next == 0x80 || next == 0xFF || next == 0xFE) {
                in.u8();
                break;
            }
            request.parameters.push_back(read_parameter(in));
        }
        calls.push_back(std::move(request));
    }
    writer out;
    for (size_t i = 0; i < calls.size(); ++i)
        run_call(calls[i], out, i + 1 == calls.size());
    send(out.bytes());
}

void session::run_call(const call& request, writer& out, bool last)
{
    const std::vector<parameter>& p = request.parameters;
    const QString& name = request.procedure;
    const auto found_procedure = procedures_by_name().find(name.toLower());
    const procedure& called =
        found_procedure == procedures_by_name().end() ? unknown_procedure : found_procedure->second;
    const auto values_from = [&](int first) {
        return first == procedure::none
                   ? std::vector<parameter>{}
                   : std::vector<parameter>(p.begin() + std::min<size_t>(first, p.size()), p.end());
    };
    const auto text_at = [&](int position) {
        return position == procedure::none ? QString() : text_of(p, static_cast<size_t>(position));
    };
    const auto number_at = [&](int position, qint64 otherwise = 0) {
        return position == procedure::none ? otherwise
                                           : number_of(p, static_cast<size_t>(position), otherwise);
    };
    const std::vector<parameter> values = values_from(called.values);
    const auto record = [&](const QString& text, const std::vector<parameter>& recorded_values) {
        received_request noted{.spid = spid_,
                               .kind = received_request::rpc,
                               .procedure = name,
                               .text = text,
                               .declaration = text_at(called.declaration)};
        for (const parameter& each : recorded_values)
            noted.values.push_back(each.value);
        note(noted);
    };
    // The statement that the call names, or the one prepared under its handle.
    const auto named_statement = [&]() -> std::optional<prepared> {
        if (called.statement != procedure::none)
            return prepared{text_at(called.statement), parameters_of(text_at(called.declaration))};
        const auto found = prepared_.find(static_cast<int>(number_at(called.handle)));
        return found == prepared_.end() ? std::nullopt : std::optional(found->second);
    };
    const auto keep = [&](const prepared& statement) {
        const int handle = next_handle_++;
        prepared_[handle] = statement;
        return handle;
    };
    std::vector<std::pair<QString, qint64>> returned;
    bool succeeded = true;

    const auto open_cursor = [&](const prepared& statement) {
        std::vector<outcome> outcomes = run(statement.text, statement.parameters, values, true);
        int handle = 0;
        qint64 rows = outcomes.empty() || !outcomes.back().count ? 0 : *outcomes.back().count;
        if (!outcomes.empty() && outcomes.back().rows && !outcomes.back().error) {
            handle = next_handle_++;
            cursors_[handle] = cursor{.rows = *outcomes.back().rows};
            write_transaction_changes(out);
            write_columns(out, cursors_[handle].rows);
            write_done(out, doneinproc, done_more);
        } else {
            succeeded = write_outcomes(out, outcomes, true, true);
        }
        returned.emplace_back("@cursor", handle);
        if (called.action != procedure::execute_cursor)
            returned.insert(returned.end(), {{"@scrollopt", number_at(called.scroll_options)},
                                             {"@ccopt", number_at(called.concurrency_options)}});
        returned.emplace_back("@rowcount", rows);
    };

    switch (called.action) {
    case procedure::execute_sql:
    case procedure::prepare_and_execute:
    case procedure::execute: {
        const std::optional<prepared> found = named_statement();
        record(found ? found->text : QString(), values);
        if (!found) {
            write_error(
                out,
                {8179, 16,
                 QString("Could not find prepared statement with handle %1.").arg(number_at(called.handle))});
            write_done(out, doneinproc, done_error | done_more);
            succeeded = false;
            break;
        }
        if (called.action == procedure::prepare_and_execute)
            returned.emplace_back("@handle", keep(*found));
        succeeded = write_outcomes(out, run(found->text, found->parameters, values, true), true, true);
        break;
    }
    case procedure::prepare:
        record(text_at(called.statement), {});
        returned.emplace_back("@handle", keep(*named_statement()));
        break;
    case procedure::prepare_cursor:
        record(text_at(called.statement), {});
        returned = {{"@handle", keep(*named_statement())},
                    {"@scrollopt", number_at(called.scroll_options)},
                    {"@ccopt", number_at(called.concurrency_options)}};
        break;
    case procedure::unprepare:
        record({}, {});
        prepared_.erase(static_cast<int>(number_at(called.handle)));
        break;
    case procedure::open_cursor:
    case procedure::execute_cursor: {
        const prepared found = named_statement().value_or(prepared{});
        record(found.text, values);
        open_cursor(found);
        break;
    }
    case procedure::prepare_and_open_cursor: {
        const prepared found = *named_statement();
        record(found.text, values);
        returned.emplace_back("@handle", keep(found));
        open_cursor(found);
        break;
    }
    case procedure::fetch: {
        record({}, {});
        const auto found = cursors_.find(static_cast<int>(number_at(called.handle)));
        if (found != cursors_.end())
            returned = fetch(found->second, number_at(called.fetch_type, fetch_next),
                             number_at(called.row_number), number_at(called.row_count, 1), out);
        break;
    }
    case procedure::close_cursor:
        record({}, {});
        cursors_.erase(static_cast<int>(number_at(called.handle)));
        break;
    case procedure::set_option:
        record({}, {});
        break;
    case procedure::unknown:
        record({}, {});
        write_error(out, {2812, 16, QString("Could not find stored procedure '%1'.").arg(name)});
        succeeded = false;
        break;
    }

    out.u8(returnstatus).u32(succeeded ? 0 : 1);
    for (int ordinal = 0; const auto& [parameter_name, value] : returned)
        write_return_value(out, ++ordinal, parameter_name, value);
    write_done(out, doneproc,
               static_cast<quint16>((succeeded ? 0 : done_error) | (last ? done_final : done_more)));
}

std::vector<std::pair<QString, qint64>> session::fetch(cursor& open, qint64 type, qint64 row_number,
                                                       qsizetype wanted, writer& out) const
{
    const qsizetype size = static_cast<qsizetype>(open.rows.rows.size());
    if (type & fetch_info)
        return {{"@rownum", open.fetched_from}, {"@nrows", size}};
    // Previous and relative fetches count from the first row of the last fetch.
    const qsizetype current = open.fetched_from > 0 ? open.fetched_from - 1 : open.position;
    qsizetype from = open.position;
    if (type & fetch_first)
        from = 0;
    else if (type & fetch_last)
        from = std::max<qsizetype>(0, size - wanted);
    else if (type & fetch_previous)
        from = current - wanted;
    else if (type & fetch_absolute)
        from = row_number - 1;
    else if (type & fetch_relative)
        from = current + row_number;
    from = std::clamp<qsizetype>(from, 0, size);
    const qsizetype to = std::min(size, from + wanted);
    write_columns(out, open.rows);
    write_rows(out, open.rows, from, to);
    open.position = to;
    open.fetched_from = to > from ? from + 1 : 0;
    write_done(out, doneinproc, done_count | done_more, to - from);
    return {};
}

void session::transaction_request(const QByteArray& message)
{
    reader in(message);
    if (version_ >= tds_7_2)
        in.seek(in.u32());
    enum : quint16 { begin_request = 5, commit_request = 7, rollback_request = 8 };
    const quint16 request = in.u16();
    writer out;
    QString what = QString::number(request);
    if (request == begin_request) {
        what = "begin";
        engine_->begin_transaction();
    } else if (request == commit_request || request == rollback_request) {
        what = request == commit_request ? "commit" : "rollback";
        in.b_text();
        const bool begin_again = !in.at_end() && (in.u8() & 0x01);
        if (request == commit_request)
            engine_->commit();
        else
            engine_->rollback();
        if (begin_again)
            engine_->begin_transaction();
    }
    note({.spid = spid_, .kind = received_request::transaction_manager, .procedure = what});
    write_transaction_changes(out);
    write_done(out, done, done_final);
    send(out.bytes());
}

} // namespace smsbot::tds

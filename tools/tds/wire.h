#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace smsbot::tds {

// What the first byte of a packet header says the message is.
enum class message_type : quint8 {
    sql_batch = 0x01,
    rpc = 0x03,
    reply = 0x04,
    attention = 0x06,
    transaction_manager = 0x0E,
    login = 0x10,
    pre_login = 0x12,
};

// A client that breaks the protocol; the connection is closed.
struct protocol_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the little-endian fields of a message, throwing where the message ends too soon.
class reader {
public:
    explicit reader(QByteArray bytes) : bytes_(std::move(bytes)) {}

    quint8 u8() { return static_cast<quint8>(take(1)[0]); }
    quint16 u16();
    quint32 u32();
    quint64 u64();
    // Big-endian, as the pre-login's option offsets are.
    quint16 u16_big();
    QByteArray take(qsizetype size);
    // UTF-16 text of so many characters.
    QString text(qsizetype characters) { return from_ucs2(take(characters * 2)); }
    // Text after a length of one byte, or of two, in characters.
    QString b_text() { return text(u8()); }
    QString us_text() { return text(u16()); }

    qsizetype position() const { return at_; }
    void seek(qsizetype position);
    bool at_end() const { return at_ >= bytes_.size(); }
    const QByteArray& bytes() const { return bytes_; }

    static QString from_ucs2(const QByteArray& bytes);

private:
    QByteArray bytes_;
    qsizetype at_ = 0;
};

class writer {
public:
    writer& u8(quint8 value);
    writer& u16(quint16 value);
    writer& u32(quint32 value);
    writer& u64(quint64 value);
    writer& u16_big(quint16 value);
    writer& raw(const QByteArray& bytes);
    writer& ucs2(const QString& text) { return raw(to_ucs2(text)); }
    writer& b_text(const QString& text) { return u8(static_cast<quint8>(text.size())).ucs2(text); }
    writer& us_text(const QString& text) { return u16(static_cast<quint16>(text.size())).ucs2(text); }

    const QByteArray& bytes() const { return bytes_; }
    qsizetype size() const { return bytes_.size(); }
    // Writes a 16-bit length at so many bytes in, once the part it measures is complete.
    void patch_u16(qsizetype position, quint16 value);

    static QByteArray to_ucs2(const QString& text);

private:
    QByteArray bytes_;
};

// The fixed header in front of every packet.
constexpr qsizetype packet_header_size = 8;
constexpr quint8 end_of_message = 0x01;

// A message cut into packets of at most packet_size bytes each.
QByteArray packets(message_type type, const QByteArray& message, qsizetype packet_size, quint16 session);

} // namespace smsbot::tds

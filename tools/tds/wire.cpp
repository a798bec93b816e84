#include "tds/wire.h"

#include <QtEndian>

namespace smsbot::tds {
namespace {

// The bytes of a number in the order that it has in memory, which qToLittleEndian or qToBigEndian has set.
template <class number>
QByteArray bytes_of(number value)
{
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

} // namespace

quint16 reader::u16()
{
    return qFromLittleEndian<quint16>(take(2).constData());
}

quint32 reader::u32()
{
    return qFromLittleEndian<quint32>(take(4).constData());
}

quint64 reader::u64()
{
    return qFromLittleEndian<quint64>(take(8).constData());
}

quint16 reader::u16_big()
{
    return qFromBigEndian<quint16>(take(2).constData());
}

QByteArray reader::take(qsizetype size)
{
    if (size < 0 || at_ + size > bytes_.size())
        throw protocol_error("message ends inside a field");
    const QByteArray part = bytes_.mid(at_, size);
    at_ += size;
    return part;
}

void reader::seek(qsizetype position)
{
    if (position < 0 || position > bytes_.size())
        throw protocol_error("offset beyond the message");
    at_ = position;
}

QString reader::from_ucs2(const QByteArray& bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
    return text;
}

writer& writer::u8(quint8 value)
{
    bytes_.append(static_cast<char>(value));
    return *this;
}

writer& writer::u16(quint16 value)
{
    return raw(bytes_of(qToLittleEndian(value)));
}

writer& writer::u32(quint32 value)
{
    return raw(bytes_of(qToLittleEndian(value)));
}

writer& writer::u64(quint64 value)
{
    return raw(bytes_of(qToLittleEndian(value)));
}

writer& writer::u16_big(quint16 value)
{
    return raw(bytes_of(qToBigEndian(value)));
}

writer& writer::raw(const QByteArray& bytes)
{
    bytes_.append(bytes);
    return *this;
}

void writer::patch_u16(qsizetype position, quint16 value)
{
    qToLittleEndian(value, bytes_.data() + position);
}

QByteArray writer::to_ucs2(const QString& text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian(text[i].unicode(), bytes.data() + 2 * i);
    return bytes;
}

QByteArray packets(message_type type, const QByteArray& message, qsizetype packet_size, quint16 session)
{
    const qsizetype room = packet_size - packet_header_size;
    QByteArray out;
    quint8 number = 1;
    qsizetype at = 0;
    do {
        const qsizetype part = std::min(room, message.size() - at);
        const bool last = at + part == message.size();
        writer header;
        header.u8(static_cast<quint8>(type))
            .u8(last ? end_of_message : 0)
            .u16_big(static_cast<quint16>(part + packet_header_size))
            .u16_big(session)
            .u8(number++)
            .u8(0);
        out += header.bytes() + message.mid(at, part);
        at += part;
    } while (at < message.size());
    return out;
}

} // namespace smsbot::tds

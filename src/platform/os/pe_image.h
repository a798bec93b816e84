#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace smsbot {

// What a Windows program or library file says of itself.
struct pe_image {
    static constexpr quint16 i386 = 0x014C;

    quint16 machine = 0;
    // The libraries that Windows loads with it, as the file names them.
    QStringList imports;
};

// No value when the file cannot be read or is no such file.
std::optional<pe_image> read_pe_image(const QString& path);

} // namespace smsbot

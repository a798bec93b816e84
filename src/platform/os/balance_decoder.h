#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace smsbot {

// F2 of a point-of-sale system's balance library, const char* F2(const char* stored), in GBK both ways. No
// value when F2 answers null.
using balance_decoder = std::function<std::optional<QByteArray>(const QByteArray& stored)>;

// Throws script_error when the library cannot be loaded or has no F2. On 64-bit Windows a 32-bit library,
// which this process cannot load, is called through smsbot_balance32.exe beside the program, with the same
// answers.
balance_decoder load_balance_decoder(const QString& library);

// The same, in this process.
balance_decoder load_balance_decoder_here(const QString& library);

} // namespace smsbot

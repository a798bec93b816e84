#pragma once

#include "platform/runtime/seam.h"

#include <QStringList>

class QPrinter;

namespace smsbot {

struct print_job {
    QString name;
    QStringList lines;
};

// Prints on the default printer without a dialog. Without a printer nothing happens.
extern seam<void(const print_job&)> print;

// Long lines wrap and further pages follow as needed.
void print_on(QPrinter& printer, const print_job& job);

} // namespace smsbot

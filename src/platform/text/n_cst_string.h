#pragma once

#include "platform/text/text.h"

#include <QStringList>

// The string service: how lists are kept in one text.
namespace smsbot::n_cst_string {

// Splits at every separator, whatever its letter case. Nothing is trimmed and empty elements stay, except an
// empty last one. A null or blank source has no elements.
QStringList of_parse_to_array(const nullable_text& source, const QString& separator);

// Joins the elements that are not empty.
QString of_array_to_string(QStringList elements, const QString& separator);

} // namespace smsbot::n_cst_string

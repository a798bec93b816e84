#pragma once

#include "platform/text/text.h"

#include <QStringList>

namespace smsbot {

// The stored settings of one notification kind: fields joined by "/", the first "1" when the kind is on.
class kind_setting {
public:
    // There is no escape for it, so no field may hold it.
    static constexpr QChar separator = u'/';

    static kind_setting read(const QString& key);
    // The value to store for a switch and the fields after it.
    static QString to_value(bool enabled, const QStringList& further_fields);

    const QString& key() const { return key_; }
    bool enabled() const { return field(1) == "1"; }

    // Fields count from 1. A missing one reads as empty.
    bool has_field(int number) const { return number <= fields_.size(); }
    QString field(int number) const { return fields_.value(number - 1); }
    // A field that was left empty is stored as one blank.
    bool is_set(int number) const { return !is_blank(field(number)); }

private:
    QString key_;
    QStringList fields_;
};

} // namespace smsbot

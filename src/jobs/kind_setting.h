#pragma once

#include "platform/text/decimal.h"
#include "platform/text/text.h"

#include <QStringList>

namespace smsbot {

struct notification_kind;

// The stored settings of one notification kind: fields joined by "/", the first "1" when the kind is on.
class kind_setting {
public:
    // There is no escape for it, so no field may hold it.
    static constexpr QChar separator = u'/';

    static kind_setting read(const QString& key);
    static kind_setting read(const notification_kind& kind);
    // The value to store for a switch and the fields after it.
    static QString to_value(bool enabled, const QStringList& further_fields);

    const QString& key() const { return key_; }
    // For a setting read by its kind.
    const notification_kind& kind() const { return *kind_; }
    bool enabled() const { return field(1) == "1"; }

    // Fields count from 1. A missing one reads as empty.
    bool has_field(int number) const { return number <= fields_.size(); }
    QString field(int number) const { return fields_.value(number - 1); }
    // A field that was left empty is stored as one blank.
    bool is_set(int number) const { return !is_blank(field(number)); }

    // For a setting read by its kind. What keeps the kind from sending is told to the operator once for each
    // value stored under its key, not at every tick, in the words of the settings page.
    //
    // A field that holds a number; one left empty counts as 0. Nothing when it holds anything else: the kind
    // then sends nothing until the field's box is mended.
    std::optional<decimal> number(int number) const;
    // Whether a text, before its signature, has something to say. A message without is not sent and stays
    // due.
    bool has_words(const nullable_text& text) const;

private:
    void tell_once(const QString& notice) const;

    const notification_kind* kind_ = nullptr;
    QString key_;
    QString value_;
    QStringList fields_;
};

} // namespace smsbot

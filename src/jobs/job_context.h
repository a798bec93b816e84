#pragma once

#include "platform/text/text.h"

namespace smsbot {

// In this send mode the members of the held status get nothing from the member jobs.
inline constexpr QStringView holding_send_mode = u"3";
inline constexpr QStringView held_status = u"4";

// What the main window hands to every job.
struct job_context {
    QString signature;
    QString stock_no;
    QString send_mode;

    // A null text stays null.
    nullable_text sign(const nullable_text& text) const
    {
        return text ? nullable_text(*text + u'[' + signature + u']') : std::nullopt;
    }

    // Whether a member with this status is passed over.
    bool holds(const nullable_text& status) const
    {
        return send_mode == holding_send_mode && status == held_status;
    }
};

} // namespace smsbot

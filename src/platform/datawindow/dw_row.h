#pragma once

#include "platform/text/text.h"

#include <QByteArray>

#include <vector>

namespace smsbot {

// One row: what the database holds, and the changes to it. Columns are indexed from 0.
class dw_row {
public:
    // A row that the database does not have yet.
    dw_row() = default;
    explicit dw_row(const std::vector<nullable_text>& stored);

    bool is_new() const { return stored_.isEmpty(); }
    bool is_changed(int index) const;
    bool is_changed() const { return !changes_.empty(); }

    nullable_text stored(int index) const;
    nullable_text value(int index) const;
    // Setting the stored value takes the change back.
    void set(int index, const nullable_text& value);

private:
    struct change {
        int index;
        nullable_text value;
    };

    // All values in one block, so that a long history costs little more than its text.
    QByteArray stored_;
    std::vector<change> changes_;
};

} // namespace smsbot

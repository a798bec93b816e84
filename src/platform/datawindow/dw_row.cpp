#include "platform/datawindow/dw_row.h"

#include <algorithm>

namespace smsbot {
namespace {

// Two bytes that UTF-8 never uses.
constexpr char end_of_value = '\xFF';
constexpr char null_value = '\xFE';

} // namespace

dw_row::dw_row(const std::vector<nullable_text>& stored)
{
    QByteArray block;
    for (const nullable_text& value : stored) {
        if (value)
            block += value->toUtf8();
        else
            block += null_value;
        block += end_of_value;
    }
    // A copy has none of the spare room that growing leaves.
    stored_ = QByteArray(block.constData(), block.size());
}

bool dw_row::is_changed(int index) const
{
    return std::ranges::find(changes_, index, &change::index) != changes_.end();
}

nullable_text dw_row::stored(int index) const
{
    if (is_new())
        return std::nullopt;
    qsizetype start = 0;
    for (int skipped = 0; skipped < index; ++skipped)
        start = stored_.indexOf(end_of_value, start) + 1;
    if (stored_[start] == null_value)
        return std::nullopt;
    return QString::fromUtf8(stored_.constData() + start, stored_.indexOf(end_of_value, start) - start);
}

nullable_text dw_row::value(int index) const
{
    const auto found = std::ranges::find(changes_, index, &change::index);
    return found == changes_.end() ? stored(index) : found->value;
}

void dw_row::set(int index, const nullable_text& value)
{
    std::erase_if(changes_, [&](const change& earlier) { return earlier.index == index; });
    if (value != stored(index))
        changes_.push_back({index, value});
}

} // namespace smsbot

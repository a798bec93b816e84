#include "platform/datawindow/datastore.h"

#include "platform/datawindow/cell_text.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace smsbot {

bool datastore::SetRow(int row)
{
    if (row != current_row_ && has_row(row) && AcceptText()) {
        current_row_ = std::min(row, RowCount());
        changed(change::current_row);
    }
    return has_row(row) && row == current_row_;
}

bool datastore::SetColumn(const column_ref& column)
{
    const int position = index_of(column) + 1;
    if (position == current_column_)
        return position != 0;
    if (std::ranges::count(editable_columns(), position) == 0 || !AcceptText())
        return false;
    current_column_ = position;
    changed(change::current_column);
    return true;
}

std::vector<int> datastore::editable_columns() const
{
    if (!layout_ || layout_->whole().flag("readonly"))
        return {};
    std::multimap<int, int> by_tab_order;
    for (const dw_object& object : layout_->objects()) {
        if (object.number("tabsequence") > 0 && object.number("visible") != 0)
            by_tab_order.emplace(object.number("tabsequence"), object.column_index() + 1);
    }
    std::vector<int> positions;
    for (const auto& entry : by_tab_order)
        positions.push_back(entry.second);
    return positions;
}

void datastore::settle_current_column()
{
    const std::vector<int> editable = editable_columns();
    if (std::ranges::count(editable, current_column_) == 0) {
        typed_.reset();
        current_column_ = editable.empty() ? 0 : editable.front();
    }
}

void datastore::SetText(const QString& text)
{
    if (current_row_ == 0 || current_column_ == 0)
        return;
    typed_ = text;
    changed(change::item);
}

bool datastore::AcceptText()
{
    if (!typed_)
        return true;
    // The box that itemerror opens moves the focus, which asks for the same text again.
    if (accepting_)
        return false;
    const QScopedValueRollback guard(accepting_, true);

    const QString text = *typed_;
    if (!store_text(text) &&
        itemerror(current_row_, definition_.columns[current_column_ - 1].name, text) == keep_editing)
        return false;
    discard_text();
    return true;
}

bool datastore::store_text(const QString& text)
{
    const int index = current_column_ - 1;
    const dw_column& column = definition_.columns[index];
    dw_row& row = rows_[current_row_ - 1];
    if (column.type == dw_type::text ? text.isEmpty() && !row.stored(index) : is_blank(text)) {
        row.set(index, std::nullopt);
        return true;
    }

    const auto plain = cell_text::parse(column.type, text, edit_mask(index));
    if (!plain ||
        (column.edit == dw_edit::list && std::ranges::count(column.codes, *plain, &dw_code::value) == 0))
        return false;
    row.set(index, plain);
    return true;
}

void datastore::discard_text()
{
    if (std::exchange(typed_, std::nullopt))
        changed(change::item);
}

QString datastore::edit_mask(int index) const
{
    const dw_object& column = *layout_->find(layout_->column_names()[index]);
    return column.text(column.has("edit.format") ? "edit.format" : "editmask.mask");
}

QString datastore::edit_text(int index) const
{
    if (typed_ && index == current_column_ - 1)
        return *typed_;
    const nullable_text plain = current_row_ == 0 ? std::nullopt : rows_[current_row_ - 1].value(index);
    const dw_column& column = definition_.columns[index];
    if (!plain || column.edit != dw_edit::line)
        return or_empty(plain);
    // The blank that keeps a number off the edge of its cell would only be in the way of typing.
    return cell_text::format(column.type, *plain, edit_mask(index).trimmed());
}

datastore::item_verdict datastore::itemerror(int, const QString&, const QString&)
{
    return keep_editing;
}

} // namespace smsbot

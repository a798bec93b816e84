#include "platform/datawindow/datastore.h"

#include "platform/datawindow/cell_text.h"
#include "platform/runtime/script_error.h"
#include "platform/text/display_mask.h"

#include <algorithm>
#include <numeric>

namespace smsbot {
namespace {

struct to_written {
    nullable_text operator()(std::monostate) const { return std::nullopt; }
    nullable_text operator()(const QString& text) const { return text; }
    nullable_text operator()(qint64 number) const { return QString::number(number); }
    nullable_text operator()(decimal number) const { return number.to_text(); }
    nullable_text operator()(const QDateTime& time) const { return format_date_time(time); }
};

} // namespace

int column_ref::index_in(const QStringList& lower_case_names) const
{
    if (!name_.isEmpty())
        return static_cast<int>(lower_case_names.indexOf(name_.toLower()));
    return position_ >= 1 && position_ <= lower_case_names.size() ? position_ - 1 : -1;
}

datastore::datastore(const QString& data_object_name)
{
    SetDataObject(data_object_name);
}

datastore::~datastore() = default;

void datastore::SetDataObject(const QString& name)
{
    const dw_definition loaded = name.isEmpty() ? dw_definition() : data_object::named(name);
    layout_ = name.isEmpty() ? std::nullopt : std::optional(dw_layout(loaded));
    definition_ = loaded;

    children_.clear();
    for (int index = 0; const dw_column& column : definition_.columns) {
        if (column.edit == dw_edit::child_list)
            children_[index] = std::make_unique<datastore>(column.child);
        ++index;
    }
    database_ = nullptr;
    rows_.clear();
    deleted_.clear();
    sort_.clear();
    typed_.reset();
    current_column_ = 0;
    settle_current_column();

    const bool had_row = std::exchange(current_row_, 0) != 0;
    changed(change::data_object);
    if (had_row)
        changed(change::current_row);
}

QString datastore::Describe(const QString& property) const
{
    return layout_ ? layout_->describe(property) : "!";
}

QString datastore::Modify(const QString& text)
{
    if (!layout_)
        return "没有数据窗口对象";
    const QString complaint = layout_->modify(text);
    if (complaint.isEmpty()) {
        settle_current_column();
        changed(change::objects);
    }
    return complaint;
}

datastore* datastore::GetChild(const column_ref& column) const
{
    const auto found = children_.find(index_of(column));
    return found == children_.end() ? nullptr : found->second.get();
}

int datastore::InsertRow(int before)
{
    if (!layout_)
        return -1;
    const int row = has_row(before) ? before : RowCount() + 1;
    rows_.emplace(rows_.begin() + (row - 1));
    rows_changed(row <= current_row_ ? current_row_ + 1 : current_row_, false);
    return row;
}

bool datastore::DeleteRow(int row)
{
    if (!has_row(row))
        return false;
    const auto place = rows_.begin() + (row - 1);
    if (!place->is_new())
        deleted_.push_back(std::move(*place));
    rows_.erase(place);
    rows_changed(row < current_row_ ? current_row_ - 1 : current_row_, row == current_row_);
    return true;
}

void datastore::Reset()
{
    rows_ = {};
    deleted_.clear();
    rows_changed(0, current_row_ != 0);
}

void datastore::rows_changed(int current_row, bool is_other_row)
{
    const int former = std::exchange(current_row_, std::min(std::max(current_row, 1), RowCount()));
    if (is_other_row)
        typed_.reset();
    changed(change::rows);
    if (is_other_row || current_row_ != former)
        changed(change::current_row);
}

int datastore::index_of(const column_ref& column) const
{
    return layout_ ? column.index_in(layout_->column_names()) : -1;
}

int datastore::checked_index(int row, const column_ref& column) const
{
    const int index = index_of(column);
    if (index >= 0 && has_row(row))
        return index;
    fail_access(QString("无效的行或列：第 %1 行，列 %2").arg(row).arg(column.to_text()));
    return -1;
}

void datastore::fail_access(const QString& text) const
{
    auto action = dw_error_action::fail;
    error(static_cast<int>(error_number::bad_argument), text, action);
    if (action == dw_error_action::fail)
        throw script_error(error_number::bad_argument, text);
}

nullable_text datastore::GetItemString(int row, const column_ref& column) const
{
    const int index = checked_index(row, column);
    return index < 0 ? std::nullopt : rows_[row - 1].value(index);
}

std::optional<decimal> datastore::GetItemNumber(int row, const column_ref& column) const
{
    return decimal::parse(or_empty(GetItemString(row, column)));
}

QDateTime datastore::GetItemDateTime(int row, const column_ref& column) const
{
    const nullable_text text = GetItemString(row, column);
    return text ? cell_text::to_date_time(definition_.columns[index_of(column)].type, *text) : QDateTime();
}

bool datastore::SetItem(int row, const column_ref& column, const sql_value& value)
{
    const int index = checked_index(row, column);
    if (index < 0)
        return false;
    const nullable_text written = std::visit(to_written(), value.get());
    const auto plain = written ? cell_text::parse(definition_.columns[index].type, *written) : std::nullopt;
    if (written && !plain) {
        fail_access(QString("列 %1 不能取这个值：%2").arg(column.to_text(), *written));
        return false;
    }

    rows_[row - 1].set(index, plain);
    if (row == current_row_ && index == current_column_ - 1)
        typed_.reset();
    changed(change::item);
    return true;
}

bool datastore::SetItem(int row, const column_ref& column, QTime time)
{
    return SetItem(row, column, time.isValid() ? sql_value(time.toString(Qt::ISODate)) : sql_value());
}

bool datastore::SetSort(const QString& criteria)
{
    if (!layout_)
        return false;
    std::vector<sort_key> keys;
    QStringList descriptions;
    for (const QString& criterion : criteria.simplified().split(u',', Qt::SkipEmptyParts)) {
        const QStringList words = criterion.trimmed().split(u' ');
        const dw_object* field = layout_->find(words.front());
        const QString direction = words.value(1, "A").toUpper();
        if (!field || !field->is_field() || words.size() > 2 || (direction != u"A" && direction != u"D"))
            return false;
        keys.push_back({field->name(), direction == u"D"});
        descriptions << field->name() + u' ' + direction;
    }
    sort_ = std::move(keys);
    layout_->set_sort_description(descriptions.join(", "));
    changed(change::objects);
    return true;
}

void datastore::Sort()
{
    if (sort_.empty() || rows_.empty() || !AcceptText())
        return;
    sort_rows();
    rows_changed(current_row_, true);
}

// A stable sort for each key, the least important first.
void datastore::sort_rows()
{
    for (auto key = sort_.rbegin(); key != sort_.rend(); ++key) {
        const dw_object* field = layout_->find(key->field);
        if (!field)
            continue;
        const int index = field->column_index();
        std::vector<dw_value> values;
        values.reserve(rows_.size());
        for (int row = 1; row <= RowCount(); ++row)
            values.push_back(index < 0 ? field->value_in_row("expression", *this, row)
                                       : column_value(row, index));

        std::vector<int> order(rows_.size());
        std::iota(order.begin(), order.end(), 0);
        std::ranges::stable_sort(order, [&](int a, int b) {
            return key->descending ? values[b] < values[a] : values[a] < values[b];
        });

        std::deque<dw_row> sorted;
        for (const int place : order)
            sorted.push_back(std::move(rows_[place]));
        rows_ = std::move(sorted);
    }
}

dw_value datastore::column_value(int row, int index) const
{
    const nullable_text text = has_row(row) ? rows_[row - 1].value(index) : std::nullopt;
    if (!text)
        return {};
    return cell_text::is_numeric(definition_.columns[index].type) ? dw_value(to_decimal(*text)) : *text;
}

QString datastore::shown_text(const dw_object& object, int row) const
{
    if (!object.is_field())
        return to_text(object.value_in_row("text", *this, row));

    const QString mask = to_text(object.value_in_row("format", *this, row));
    const int index = object.column_index();
    if (index < 0) {
        const dw_value value = object.value_in_row("expression", *this, row);
        const dw_type type = std::holds_alternative<decimal>(value) ? dw_type::number : dw_type::text;
        return cell_text::format(type, to_text(value), mask);
    }

    const nullable_text plain = has_row(row) ? rows_[row - 1].value(index) : std::nullopt;
    if (!plain)
        return {};
    for (const dw_code& code : codes_of(index)) {
        if (code.value == *plain)
            return code.shown;
    }
    return cell_text::format(definition_.columns[index].type, *plain, mask);
}

std::vector<dw_code> datastore::codes_of(int index) const
{
    const datastore* child = GetChild(index + 1);
    if (!child)
        return definition_.columns[index].codes;

    const int last = static_cast<int>(child->definition_.columns.size()) - 1;
    std::vector<dw_code> codes;
    codes.reserve(child->rows_.size());
    for (const dw_row& row : child->rows_)
        codes.push_back({or_empty(row.value(0)), or_empty(row.value(last))});
    return codes;
}

void datastore::error(int, const QString&, dw_error_action&) const {}

void datastore::changed(change) {}

} // namespace smsbot

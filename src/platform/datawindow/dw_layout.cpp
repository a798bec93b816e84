#include "platform/datawindow/dw_layout.h"

#include "platform/datawindow/scanner.h"
#include "platform/runtime/script_error.h"

#include <algorithm>

namespace smsbot {
namespace {

// Leaves x = 0 free for a row-number column. A grid closes the gap while there is none.
constexpr int first_x = 160;
constexpr int field_y = 8;
constexpr int field_height = 72;
constexpr int tab_step = 10;

// In the order of dw_type and of dw_edit.
constexpr const char* type_names[] = {"char(%1)", "long", "number", "decimal(2)", "date", "datetime", "time"};
constexpr const char* edit_style_names[] = {"edit", "edit", "checkbox", "ddlb", "dddw"};

dw_object placed_object(dw_kind kind, const QString& name, int x, int width)
{
    dw_object object(kind);
    object.set("name", name);
    object.set("x", x);
    object.set("y", field_y);
    object.set("width", width);
    object.set("height", field_height);
    return object;
}

dw_object::attribute computed_by(const QString& text, const QStringList& columns)
{
    return {.value = text, .formula = parse_expression(text, columns)};
}

} // namespace

dw_layout::dw_layout(const dw_definition& definition)
{
    whole_.set("name", "datawindow");
    whole_.set("processing", static_cast<int>(definition.style));
    if (!definition.update_table.isEmpty())
        whole_.set("table.updatetable", definition.update_table);

    int x = first_x;
    for (const dw_column& column : definition.columns) {
        add_column(column, x);
        add_title(column.name, column.title);
        x += column.width;
    }
    for (const dw_compute& compute : definition.computes) {
        objects_.push_back(placed_object(dw_kind::compute, compute.name, x, compute.width));
        try {
            objects_.back().assign("expression", computed_by(compute.expression, column_names_));
        } catch (const dw_refusal& refusal) {
            throw script_error(error_number::bad_argument, compute.name + "：" + refusal.text);
        }
        add_title(compute.name, compute.title);
        x += compute.width;
    }
}

void dw_layout::add_column(const dw_column& column, int x)
{
    column_names_ << column.name.toLower();
    const auto id = static_cast<int>(column_names_.size());

    dw_object object = placed_object(dw_kind::column, column.name, x, column.width);
    object.set("id", id);
    object.set(
        "coltype",
        QString(type_names[static_cast<int>(column.type)]).replace("%1", QString::number(column.limit)));
    object.set("visible", column.title.isEmpty() ? 0 : 1);
    object.set("alignment", static_cast<int>(column.align));
    object.set("tabsequence", column.editable ? id * tab_step : 0);
    object.set("edit.style", edit_style_names[static_cast<int>(column.edit)]);
    object.set(column.edit == dw_edit::list ? "ddlb.limit" : "edit.limit", column.limit);
    if (!column.format.isEmpty())
        object.set("format", column.format);
    if (!column.tag.isEmpty())
        object.set("tag", column.tag);
    objects_.push_back(std::move(object));
}

void dw_layout::add_title(const QString& field, const QString& title)
{
    if (title.isEmpty())
        return;
    const dw_object& titled = existing(field);
    dw_object text = placed_object(dw_kind::text, field + "_t", titled.number("x"), titled.number("width"));
    text.set("text", title);
    if (whole_.number("processing") == static_cast<int>(dw_style::grid)) {
        text.set("band", "header");
        text.set("alignment", static_cast<int>(dw_align::centre));
    }
    objects_.push_back(std::move(text));
}

const dw_object* dw_layout::find(const QString& name) const
{
    const auto is_named = [&](const dw_object& object) {
        return object.name().compare(name, Qt::CaseInsensitive) == 0;
    };
    if (is_named(whole_))
        return &whole_;
    const auto found = std::ranges::find_if(objects_, is_named);
    return found == objects_.end() ? nullptr : &*found;
}

dw_object& dw_layout::existing(const QString& name)
{
    const dw_object* object = find(name);
    if (!object)
        throw dw_refusal{"没有这个对象：" + name};
    return const_cast<dw_object&>(*object);
}

QString dw_layout::describe(const QString& property) const
{
    const QString path = property.trimmed().toLower();
    if (path == u"datawindow.objects") {
        QStringList names;
        for (const dw_object& object : objects_)
            names << object.name();
        return names.join(u'\t');
    }
    const dw_object* object = find(path.section(u'.', 0, 0));
    return object ? object->describe(path.section(u'.', 1)) : "!";
}

QString dw_layout::modify(const QString& text)
{
    dw_layout changed = *this;
    try {
        for (scanner in(text); !in.at_end();) {
            if (in.take_keyword(u"create"))
                changed.run_create(in);
            else if (in.take_keyword(u"destroy"))
                changed.run_destroy(in);
            else
                changed.run_assignment(in);
        }
    } catch (const dw_refusal& refusal) {
        return refusal.text;
    }
    *this = std::move(changed);
    return {};
}

// create <kind>(<attribute>=<value> ...)
void dw_layout::run_create(scanner& in)
{
    const auto kind = kind_named(in.word().toLower());
    if (!kind || kind == dw_kind::datawindow || kind == dw_kind::column)
        in.refuse("不能创建这种对象");

    dw_object object(*kind);
    in.expect(u"(");
    while (!in.take(u")")) {
        const QString attribute = in.word().toLower();
        in.expect(u"=");
        if (attribute == u"name")
            object.set(attribute, in.word());
        else
            assign(object, attribute, in);
    }
    if (object.name().isEmpty() || find(object.name()))
        throw dw_refusal{"对象没有名称或名称重复：" + object.name()};
    objects_.push_back(std::move(object));
}

// destroy <name>
void dw_layout::run_destroy(scanner& in)
{
    const dw_object& object = existing(in.word());
    if (&object == &whole_ || object.kind() == dw_kind::column)
        in.refuse("不能删除这种对象");
    objects_.erase(objects_.begin() + (&object - objects_.data()));
}

// <name>.<attribute>=<value>
void dw_layout::run_assignment(scanner& in)
{
    const QString path = in.word().toLower();
    in.expect(u"=");
    assign(existing(path.section(u'.', 0, 0)), path.section(u'.', 1), in);
}

void dw_layout::assign(dw_object& object, const QString& name, scanner& in) const
{
    const auto string = in.take_string();
    const QString text = string ? string->text : in.word();
    if (name == u"expression") {
        object.assign(name, computed_by(text, column_names_));
    } else if (string && string->tab >= 0) {
        const QString formula = text.sliced(string->tab + 1);
        object.assign(name, {text.first(string->tab), parse_expression(formula, column_names_), formula});
    } else {
        object.assign(name, {text});
    }
}

} // namespace smsbot

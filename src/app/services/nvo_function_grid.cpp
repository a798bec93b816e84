#include "app/services/nvo_function.h"

#include "app/services/sqlca.h"
#include "platform/database/sql_row.h"
#include "platform/datawindow/datastore.h"
#include "platform/os/clock.h"
#include "platform/text/display_mask.h"
#include "platform/text/n_cst_string.h"

namespace smsbot {
namespace {

QStringList object_names(const datastore& grid)
{
    return n_cst_string::of_parse_to_array(grid.Describe("datawindow.objects"), "\t");
}

QString server_date()
{
    const auto time =
        SQLCA.select_one("server_time", {}, [](const sql_row& row) { return row.date_time("server_time"); });
    return format_date_time(time && time->isValid() ? *time : current_time(), u"yyyy-MM-dd");
}

void capture(const datastore& grid, const QString& name, const QString& today, stru_dwo_property& record)
{
    const auto text_of = [&](const char* attribute) { return grid.Describe(name + u'.' + attribute); };
    const auto number_of = [&](const char* attribute) { return text_of(attribute).toInt(); };

    record.name = name;
    record.type = text_of("type").toLower();
    if (record.type == u"text")
        record.text = name == u"t_print_time" ? today : text_of("text");
    else
        record.text = record.type == u"bitmap" ? text_of("filename") : QString();
    const auto alignment = static_cast<dw_align>(number_of("Alignment"));
    record.alignment = alignment == dw_align::right ? 2 : alignment == dw_align::centre ? 1 : 0;
    record.visible = text_of("visible") == u"1";
    record.x = number_of("x");
    record.y = number_of("y");
    record.width = number_of("width");
    record.height = number_of("height");
    record.font_face = text_of("font.face");
    record.font_height = number_of("font.height");
    record.font_bold = number_of("font.weight") == 700;
    record.font_italic = record.font_underline = record.font_strikeout = false;
}

} // namespace

QString nvo_function::of_dw_sort_by_x(datastore& grid, int x, int direction) const
{
    for (const QString& name : object_names(grid)) {
        const QString type = grid.Describe(name + ".type").toUpper();
        if ((type == u"COLUMN" || type == u"COMPUTE") &&
            grid.Describe(name + ".Band").toUpper() == u"DETAIL" && grid.Describe(name + ".X").toInt() == x) {
            grid.SetSort(direction == 1 ? name + "  A" : direction == 0 ? name + "  D" : QString());
            grid.Sort();
            return name;
        }
    }
    return {};
}

void nvo_function::of_get_ds_objects(const datastore& store, std::vector<stru_dwo_property>& objects,
                                     bool visible_only) const
{
    static const QStringList captured_types = {"column", "compute", "text", "bitmap"};
    const QString today = server_date();
    std::size_t count = 0;
    for (const QString& name : object_names(store)) {
        if (!captured_types.contains(store.Describe(name + ".type").toLower()) ||
            (visible_only && store.Describe(name + ".visible") != u"1"))
            continue;
        if (count == objects.size())
            objects.emplace_back();
        capture(store, name, today, objects[count++]);
    }
}

void nvo_function::of_get_dw_objects(const datastore& control, std::vector<stru_dwo_property>& objects,
                                     bool visible_only) const
{
    of_get_ds_objects(control, objects, visible_only);
}

} // namespace smsbot

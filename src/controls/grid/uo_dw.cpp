#include "controls/grid/uo_dw.h"

#include "app/services/gnv_function.h"
#include "app/services/gnv_gvar.h"
#include "app/services/sqlca.h"
#include "platform/datawindow/scanner.h"

namespace smsbot {
namespace {

constexpr auto graph = "3";
constexpr auto composite = "5";
constexpr int number_edit_limit = 16;

constexpr int child_header_color = dw_color::rgb(222, 222, 222);
constexpr int child_background = dw_color::rgb(240, 240, 224);
constexpr int sort_mark_color = dw_color::rgb(255, 0, 255);

// One Modify each: what a column does not have must not keep it from getting the rest.
void set_attribute(datastore& grid, const QString& name, const QString& attribute, const QString& value)
{
    grid.Modify(name + u'.' + attribute + u'=' + dw_quoted(value));
}

bool is_list_column(const datastore& grid, const QString& name)
{
    return grid.Describe(name + ".Edit.Style").toUpper() == u"DDLB";
}

void format_number_column(datastore& grid, const QString& name, const QString& tag)
{
    set_attribute(grid, name, "Alignment", "1");
    if (tag.contains("INT") || tag.contains("DATETIME"))
        return;
    if (tag.contains("PERCENT")) {
        set_attribute(grid, name, "Edit.Format", "0.00% ");
        return;
    }

    const QString mask =
        (tag.contains("MONEY") ? gnv_gvar->is_money_format : gnv_gvar->is_number_format) + u' ';
    const bool is_list = is_list_column(grid, name);
    set_attribute(grid, name, "Format", mask);
    if (!is_list)
        set_attribute(grid, name, "Edit.Format", mask);
    set_attribute(grid, name, is_list ? "DDLB.Limit" : "Edit.Limit", QString::number(number_edit_limit));
}

void format_date_column(datastore& grid, const QString& name)
{
    const QString& mask = gnv_gvar->is_date_format;
    set_attribute(grid, name, "Alignment", "0");
    set_attribute(grid, name, "Format", mask);
    if (!is_list_column(grid, name)) {
        set_attribute(grid, name, "EditMask.Mask", mask);
        set_attribute(grid, name, "Edit.Format", mask);
    }
}

} // namespace

uo_dw::uo_dw(const QString& data_object_name, QWidget* parent) : datawindow_control(data_object_name, parent)
{
    of_init_objects();
    of_set_column_formats();
}

void uo_dw::of_init_objects()
{
    is_objects.clear();
    ii_object_count = 0;
    if (!Object())
        return;
    if (Describe("DataWindow.Processing") == u"1")
        Modify("DataWindow.Row.Resize=1");
    SetTransObject(SQLCA);

    for (const QString& name : Describe("datawindow.objects").toLower().split(u'\t')) {
        if (!name.contains("rx_no") && !name.contains("space_name"))
            is_objects << name;
    }
    ii_object_count = static_cast<int>(is_objects.size());
}

bool uo_dw::can_be_styled() const
{
    const QString processing = Describe("DataWindow.Processing");
    return Object() && processing != graph && processing != composite;
}

bool uo_dw::is_detail_field(const QString& name) const
{
    const QString type = Describe(name + ".Type").toUpper();
    return (type == u"COLUMN" || type == u"COMPUTE") && Describe(name + ".Band").toUpper().contains("DETAIL");
}

void uo_dw::of_set_column_formats()
{
    if (!can_be_styled())
        return;
    for (const QString& name : std::as_const(is_objects)) {
        const QString type = Describe(name + ".ColType").toUpper();
        const QString tag = Describe(name + ".tag").toUpper();
        if (type.contains("DEC") || type.contains("NUMBER"))
            format_number_column(*this, name, tag);
        else if (type.contains("DATE") && !type.contains("DATETIME") && !tag.contains("INT"))
            format_date_column(*this, name);
    }
}

void uo_dw::of_init_dddw()
{
    for (const QString& name : std::as_const(is_objects)) {
        datastore* child = GetChild(name);
        if (!child)
            continue;
        child->SetTransObject(SQLCA);
        child->Modify(QString("DataWindow.Header.Height = 72 DataWindow.Header.Color='%1' "
                              "DataWindow.Color='%2' DataWindow.Detail.Height = 80 ")
                          .arg(child_header_color)
                          .arg(child_background));
    }
}

void uo_dw::ue_key(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Escape && !modifiers.testAnyFlags(Qt::ShiftModifier | Qt::ControlModifier))
        AcceptText();
}

void uo_dw::ue_sort_click(const QString& clicked_object, int row)
{
    static const QStringList not_sortable = {"SPACE_NAME_T", "DATAWINDOW", "", "RX_NO_T"};
    if (row > 0 || RowCount() < 1 || not_sortable.contains(clicked_object.toUpper()))
        return;

    const bool ascending = is_sort_dir != u"A";
    const int x = static_cast<int>(to_whole_number(Describe(clicked_object + ".x")));
    const QString column = gnv_function->of_dw_sort_by_x(*this, x, ascending ? 1 : 0);
    is_sort_dir = ascending ? "A" : "D";
    Modify(ascending ? "destroy rx_sort_d" : "destroy rx_sort_a");
    show_sort_mark(column, ascending ? "rx_sort_a" : "rx_sort_d");
}

void uo_dw::show_sort_mark(const QString& column, const QString& mark)
{
    Modify(QString(R"(create compute(band=header alignment="1" )"
                   R"~(expression="Case ( lower(describe('datawindow.table.sort')) )~"
                   R"~(when '%1 a' then '▲' when '%1 d' then '▼' else '')" )~"
                   R"(border="0" color="%2" x="%3" y="10" height="%4" width="%5" name= %6 )"
                   R"(font.face="宋体" font.height="-9" font.weight="400"  font.family="0" font.pitch="2" )"
                   R"(font.charset="134" background.mode="1" background.color="%7" ))")
               .arg(column.toLower(), QString::number(sort_mark_color), Describe(column + ".x"),
                    Describe(column + ".height"), Describe(column + ".width"), mark,
                    QString::number(dw_color::transparent)));
}

void uo_dw::sqlpreview(dw_statement type, const QString& statement, dw_buffer, int)
{
    if (statement.isEmpty() || type != dw_statement::select)
        return;
    Modify("DESTROY t_sql");
    Modify(
        QString(R"(create text(band=header alignment="0" text=%1 border="4" color="16711680" )"
                R"(x="500" y="500" height="1" width="1"  name=t_sql visible="0" font.face="隶书" )"
                R"(font.height="-18" font.weight="700"  font.family="1" font.pitch="1" font.charset="134" )"
                R"(background.mode="1" background.color="553648127"  height.autosize=yes))")
            .arg(dw_quoted(statement)));
}

} // namespace smsbot

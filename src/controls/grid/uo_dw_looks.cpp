#include "controls/grid/uo_dw.h"

namespace smsbot {
namespace {

constexpr int navy = dw_color::rgb(0, 0, 128);
constexpr int header_grey = dw_color::rgb(224, 224, 224);
constexpr int read_only_grey = dw_color::rgb(242, 242, 242);

QString setting(const char* attribute, int value)
{
    return QString("%1='%2'").arg(attribute).arg(value);
}

QString settings_for(const QString& name, const QStringList& settings)
{
    QString text;
    for (const QString& one : settings)
        text += name + u'.' + one + u' ';
    return text;
}

} // namespace

struct uo_dw::look {
    // Empty to leave the current row without a colour.
    QString row_color_code;
    int background;
    int header_color;
    int header_height;
    // Besides the font, alignment and place that header texts get in every look.
    QStringList header_texts;
    QStringList columns;
    QStringList computes = columns;
    bool styles_hidden_fields = false;
    bool shades_read_only_fields = false;
};

void uo_dw::of_set_grid_style()
{
    apply({.row_color_code = "2",
           .background = dw_color::rgb(254, 248, 226),
           .header_color = header_grey,
           .header_height = 68,
           .header_texts = {setting("color", navy), "height=" + is_header_height},
           .columns = {"y=10", "height=" + is_detail_height}});
}

void uo_dw::of_set_grid_style_a()
{
    apply({.background = dw_color::tool_tip,
           .header_color = header_grey,
           .header_height = 80,
           .header_texts = {"height=80"},
           .columns = {"y=0", "height=76"},
           .styles_hidden_fields = true,
           .shades_read_only_fields = true});
}

void uo_dw::of_set_grid_style_b()
{
    apply({.row_color_code = "1",
           .background = dw_color::rgb(255, 255, 255),
           .header_color = dw_color::rgb(255, 255, 128),
           .header_height = 72,
           .header_texts = {setting("color", navy), "height=68"},
           .columns = {"y=3", "height=68", "TabSequence=0"},
           .computes = {"y=10", "height=68"}});
}

void uo_dw::of_set_grid_style_c()
{
    apply({.row_color_code = "1",
           .background = dw_color::rgb(255, 251, 240),
           .header_color = header_grey,
           .header_height = 68,
           .header_texts = {setting("color", navy)},
           .columns = {"y=10", "height=" + is_detail_height}});
}

void uo_dw::apply(const look& wanted)
{
    static const QStringList every_header_text = {"Background.mode='1'", "Font.Face='宋体'",
                                                  "Font.Height='-9'", "Alignment='2'", "y=10"};
    static const QStringList transparent = {"Background.Mode='1'"};
    static const QStringList shaded = {"Background.Mode='0'", setting("Background.color", read_only_grey)};

    if (!can_be_styled())
        return;
    if (!wanted.row_color_code.isEmpty())
        of_set_row_color(wanted.row_color_code);
    Modify("DataWindow.Selected.Mouse = No");
    Modify(setting("DataWindow.Color", wanted.background));
    Modify(setting("DataWindow.Header.Color", wanted.header_color));
    Modify(R"(DataWindow.Header.Pointer='resource\down.cur')");
    Modify(setting("DataWindow.Header.Height", wanted.header_height));
    Modify("DataWindow.Detail.Height = 80");

    QString text;
    for (const QString& name : std::as_const(is_objects)) {
        const QString type = Describe(name + ".Type").toUpper();
        if (type == u"TEXT" && Describe(name + ".Band").toUpper().contains("HEADER")) {
            text += settings_for(name, every_header_text + wanted.header_texts);
        } else if (is_detail_field(name) &&
                   (wanted.styles_hidden_fields || Describe(name + ".Visible") == u"1")) {
            const QString tab_order = Describe(name + ".TabSequence");
            const bool shade = wanted.shades_read_only_fields && (tab_order == u"0" || tab_order == u"!");
            text += settings_for(name, type == u"COLUMN" ? wanted.columns : wanted.computes);
            text += settings_for(name, shade ? shaded : transparent);
        }
    }
    Modify(text);
}

} // namespace smsbot

#include "controls/grid/uo_dw.h"

#include "app/services/gnv_gvar.h"
#include "platform/datawindow/scanner.h"
#include "platform/text/gbk.h"
#include "platform/text/text.h"
#include "platform/ui/units.h"

namespace smsbot {
namespace {

constexpr int current_row_color = dw_color::rgb(202, 224, 240);
constexpr int summary_color = dw_color::rgb(222, 222, 222);
constexpr int stripe_colors[] = {dw_color::rgb(166, 202, 240), dw_color::rgb(192, 220, 192)};

constexpr int mask_bytes = 6;

int mask_color(const QString& scheme)
{
    if (scheme == u"2")
        return dw_color::rgb(0, 128, 64);
    return scheme == u"3" ? dw_color::rgb(64, 64, 255) : dw_color::rgb(255, 128, 128);
}

} // namespace

void uo_dw::of_show_row_number(bool show)
{
    if (!gnv_gvar->ib_show_row_no)
        return;
    Modify("destroy rx_no");
    Modify("destroy rx_no_t");
    if (!show)
        return;
    Modify(R"(create compute(band=Detail color='0' alignment='2' pointer='resource\3dgarrol.cur' )"
           " resizeable=0 moveable =0 x='0' y='10' height='80' width='151' name=rx_no expression='getrow()'"
           " font.face='Arial' font.height='-9' font.weight='400' Background.Mode='1')");
    Modify("create text(band=Header color='8388608' alignment='2'  height.autosize=No moveable =0 x='0' y='6'"
           " height='" +
           is_header_height +
           "' width='151' text='行号' name=rx_no_t tag='' font.height='-9' font.face='宋体' "
           "Background.Mode='1')");
}

void uo_dw::of_set_row_color(const QString&)
{
    Modify(QString("DataWindow.Detail.Color=\"%1\tif(getrow()<>Currentrow(),%2,%3)\"")
               .arg(dw_color::transparent)
               .arg(dw_color::none)
               .arg(current_row_color));
    Modify(QString("DataWindow.Summary.Color= '%1'").arg(summary_color));
}

void uo_dw::of_stripe_columns()
{
    QString text;
    int striped = 0;
    for (const QString& name : std::as_const(is_objects)) {
        if (is_detail_field(name) && Describe(name + ".Visible") != u"0") {
            text += QString("%1.Background.Color='%2' %1.Background.Mode='0' %1.y=3 ")
                        .arg(name)
                        .arg(stripe_colors[striped++ % 2]);
        }
    }
    Modify(text);
}

QString uo_dw::of_collapse_hidden_columns()
{
    QString result;
    for (const QString& name : std::as_const(is_objects)) {
        const QString type = Describe(name + ".type").toLower();
        if ((type == u"column" || type == u"compute") && Describe(name + ".visible").contains("1\t0")) {
            Modify(name + ".width=0");
            result = Modify(QString("%1_t.visible=0 %1_t.width=0").arg(name));
        }
    }
    return result;
}

void uo_dw::of_show_mask(bool show, const QString& text, const QString& scheme)
{
    if (!show) {
        Modify("destroy rx_mask");
        Modify("destroy rx_mask_band");
        return;
    }

    const QString color = QString::number(mask_color(scheme));
    const QString place = QString("x='%1' y='%2'")
                              .arg((units::x_from_pixels(width()) - 1000) / 2)
                              .arg((units::y_from_pixels(height()) - 80) / 2 % 300);
    Modify(QString("create roundrectangle(band=Foreground ellipseheight='30' ellipsewidth='30'  %1"
                   " height='96' width='329' name=rx_mask_band tag='' brush.hatch='7' brush.color='%2'"
                   " pen.style='0' pen.width='5' pen.color='%2' background.mode='1')")
               .arg(place, color));
    Modify(QString("create text(band=Foreground color='%2 ' alignment='0' border='0' height.autosize=No"
                   " moveable = 0 %1 height='88' width='334' text=%3 name=rx_mask tag='' font.face='黑体'"
                   " font.height='-16' font.weight='700' background.mode='1' )")
               .arg(place, color, dw_quoted(trim_blanks(left_gbk_bytes(text, mask_bytes)))));
}

} // namespace smsbot

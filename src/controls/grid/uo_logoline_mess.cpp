#include "controls/grid/uo_logoline_mess.h"

#include "app/services/application_names.h"
#include "platform/ui/controls.h"
#include "platform/ui/units.h"

#include <QCheckBox>
#include <QFrame>

namespace smsbot {
namespace {

constexpr int caption_x = units::x_to_pixels(-60);
constexpr int line_end_gap = units::x_to_pixels(40);
// Pixels around the caption's text.
constexpr int caption_indent = 8;
constexpr int caption_margin = 6;
constexpr double caption_scale = 1.25;

QCheckBox* make_caption(QWidget* parent)
{
    auto* caption = make_control<QCheckBox>("cbx_1", gs_app_title, parent);
    QFont heading = caption->font();
    heading.setBold(true);
    heading.setPointSizeF(QFontInfo(heading).pointSizeF() * caption_scale);
    caption->setFont(heading);
    caption->setFocusPolicy(Qt::NoFocus);
    // Some styles have a mark wider than the strip that lies beyond the left edge.
    caption->setStyleSheet(
        QString("QCheckBox { spacing: %1px; } QCheckBox::indicator { width: 0; height: 0; border: none; }")
            .arg(caption_indent - caption_x));
    caption->setGeometry({QPoint(caption_x, caption_margin), caption->sizeHint()});
    return caption;
}

QFrame* make_line(const QString& name, QPalette::ColorRole colour, int y, QWidget* parent)
{
    auto* line = make_control<QFrame>(name, parent);
    line->setBackgroundRole(colour);
    line->setAutoFillBackground(true);
    line->move(0, y);
    return line;
}

} // namespace

uo_logoline_mess::uo_logoline_mess(QWidget* parent)
    : QWidget(parent), cbx_1(make_caption(this)),
      ln_1(make_line("ln_1", QPalette::Dark, cbx_1->height() + 2 * caption_margin, this)),
      ln_2(make_line("ln_2", QPalette::Light, ln_1->y() + 1, this))
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    if (parent)
        setGeometry(0, y(), parent->width(), height());
    stretch_lines();
}

QSize uo_logoline_mess::sizeHint() const
{
    return {caption_x + cbx_1->width() + line_end_gap, ln_2->y() + 1};
}

void uo_logoline_mess::resizeEvent(QResizeEvent*)
{
    stretch_lines();
}

void uo_logoline_mess::stretch_lines()
{
    for (QFrame* line : {ln_1, ln_2})
        line->resize(qMax(0, width() - line_end_gap), 1);
}

} // namespace smsbot

#include "controls/buttons/n_cst_buttonsrv_newstyle_xp.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace smsbot {
namespace {

constexpr QSize smallest_button(75, 23);
constexpr QMargins content_margins(10, 4, 10, 4);
constexpr int caption_flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;

// Pictures below large_picture share their right edge, the others their left edge.
constexpr int large_picture = 20;
constexpr int small_picture_right = 22;
constexpr int picture_margin = 4;

QImage greyed(const QImage& picture, const QWidget& button)
{
    QStyleOption option;
    option.initFrom(&button);
    return button.style()
        ->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(picture), &option)
        .toImage();
}

} // namespace

QSize n_cst_buttonsrv_newstyle_xp::size_hint() const
{
    QSize content = iuo_button->fontMetrics().size(caption_flags, iuo_button->text());
    if (!iul_icon.isNull())
        content = {content.width() + picture_strip(), std::max(content.height(), image_size())};
    return content.grownBy(content_margins).expandedTo(smallest_button);
}

QRegion n_cst_buttonsrv_newstyle_xp::shape() const
{
    return xp_frame::outline(istr_client.size());
}

xp_look n_cst_buttonsrv_newstyle_xp::look() const
{
    if (ib_pressed)
        return xp_look::pressed;
    if (ib_hot)
        return xp_look::hot;
    return iuo_button->isDefault() ? xp_look::default_button : xp_look::normal;
}

void n_cst_buttonsrv_newstyle_xp::of_draw(QPainter& target) const
{
    // The off-screen image has the very pixels that the button covers, so that copying it stretches nothing.
    // At a scale such as 125% the button's edges fall between pixels.
    const QTransform to_device = target.deviceTransform();
    const QRect pixels = to_device.mapRect(QRectF(istr_client)).toAlignedRect();
    QImage image(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return;
    image.fill(Qt::transparent);

    const xp_frame frame(istr_client.size(), look());
    QPainter painter(&image);
    painter.setTransform(to_device * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
    frame.draw_face(painter);
    of_drawcontent(painter);
    frame.draw_edges(painter);
    frame.draw_border(painter, iuo_button->palette().color(QPalette::Button));
    of_drawfocus(painter);
    painter.end();

    target.drawImage(to_device.inverted().mapRect(QRectF(pixels)), image);
}

void n_cst_buttonsrv_newstyle_xp::of_drawcontent(QPainter& painter) const
{
    const QPoint shift = ib_pressed && iuo_button->isEnabled() ? QPoint(1, 1) : QPoint();
    painter.save();
    draw_picture(painter, shift);
    draw_caption(painter, shift);
    painter.restore();
}

void n_cst_buttonsrv_newstyle_xp::draw_picture(QPainter& painter, QPoint shift) const
{
    const int size = image_size();
    const int beside_caption = size >= large_picture ? picture_margin : small_picture_right - size;
    const int x = iuo_button->text().isEmpty() ? (istr_client.width() - size) / 2 : beside_caption;
    const int y = (istr_client.height() - size) / 2 + 1;
    const QRect place = QRect(x, y, size, size).translated(shift);

    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if ((ib_hot || ib_pressed) && !iul_hoticon.isNull())
        painter.drawImage(place, iul_hoticon);
    else if (!iul_icon.isNull())
        painter.drawImage(place, iuo_button->isEnabled() ? iul_icon : greyed(iul_icon, *iuo_button));
}

void n_cst_buttonsrv_newstyle_xp::draw_caption(QPainter& painter, QPoint shift) const
{
    const QRect area = istr_client.adjusted(picture_strip(), 0, 0, 0).translated(shift);
    const auto draw = [&](const QRect& place, QColor colour) {
        painter.setPen(colour);
        painter.drawText(place, caption_flags, iuo_button->text());
    };

    painter.setFont(iuo_button->font());
    if (iuo_button->isEnabled()) {
        draw(area, Qt::black);
    } else {
        draw(area.translated(1, 1), iuo_button->palette().color(QPalette::Active, QPalette::Light));
        draw(area, iuo_button->palette().color(QPalette::Active, QPalette::Dark));
    }
}

int n_cst_buttonsrv_newstyle_xp::picture_strip() const
{
    return iul_icon.isNull() ? 0 : image_size() + picture_margin;
}

} // namespace smsbot

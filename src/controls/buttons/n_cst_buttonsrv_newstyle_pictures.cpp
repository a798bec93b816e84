#include "controls/buttons/n_cst_buttonsrv_newstyle.h"

#include <QApplication>
#include <QImageReader>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace smsbot {
namespace {

constexpr int default_image_size = 16;
constexpr int stock_bitmap_size = 16;
constexpr int stock_icon_size = 32;
constexpr int focus_inset = 2;

struct stock_picture {
    const char* name;
    picture_kind kind;
    QStyle::StandardPixmap source;
};

// A picture's identifier is its place in this table, counted from 1.
constexpr stock_picture stock_pictures[]{
    {"OK!", picture_kind::bitmap, QStyle::SP_DialogOkButton},
    {"Cancel!", picture_kind::bitmap, QStyle::SP_DialogCancelButton},
    {"Open!", picture_kind::bitmap, QStyle::SP_DialogOpenButton},
    {"Save!", picture_kind::bitmap, QStyle::SP_DialogSaveButton},
    {"Close!", picture_kind::bitmap, QStyle::SP_DialogCloseButton},
    {"Delete!", picture_kind::bitmap, QStyle::SP_TrashIcon},
    {"Refresh!", picture_kind::bitmap, QStyle::SP_BrowserReload},
    {"Information!", picture_kind::icon, QStyle::SP_MessageBoxInformation},
    {"Question!", picture_kind::icon, QStyle::SP_MessageBoxQuestion},
    {"Warning!", picture_kind::icon, QStyle::SP_MessageBoxWarning},
    {"Error!", picture_kind::icon, QStyle::SP_MessageBoxCritical},
};

int stock_id(const QString& name, picture_kind kind)
{
    const auto found = std::ranges::find_if(stock_pictures, [&](const stock_picture& picture) {
        return picture.kind == kind && name.compare(picture.name, Qt::CaseInsensitive) == 0;
    });
    return found == std::end(stock_pictures) ? 0 : static_cast<int>(found - stock_pictures) + 1;
}

QImage sized(const QImage& image, int size, Qt::TransformationMode mode)
{
    return image.isNull() || size <= 0 ? image : image.scaled(size, size, Qt::IgnoreAspectRatio, mode);
}

// An icon file holds its picture in several sizes.
QImage closest_icon(const QString& path, int size)
{
    QImageReader reader(path, "ico");
    QImage closest;
    for (int index = 0; index < reader.imageCount() && reader.jumpToImage(index); ++index) {
        const QImage image = reader.read();
        if (!image.isNull() &&
            (closest.isNull() || qAbs(image.width() - size) < qAbs(closest.width() - size)))
            closest = image;
    }
    return closest;
}

QImage without_colour(QImage image, QColor colour)
{
    image.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::replace(row, row + image.width(), colour.rgba(), qRgba(0, 0, 0, 0));
    }
    return image;
}

} // namespace

QImage n_cst_buttonsrv_newstyle::of_loadimage(const QString& name, int size)
{
    if (name.contains(".ico", Qt::CaseInsensitive))
        return sized(closest_icon(name, size), size, Qt::SmoothTransformation);

    if (name.contains(".bmp", Qt::CaseInsensitive)) {
        // Smoothing would blend the mask colour into the picture's edge.
        const QImage bitmap = sized(QImage(name, "bmp"), size, Qt::FastTransformation);
        return without_colour(bitmap, of_getmaskcolor(bitmap));
    }

    auto kind = picture_kind::bitmap;
    const int id = of_getresourceid(name, kind);
    if (id <= 0)
        return {};
    const int stock_size = kind == picture_kind::bitmap ? stock_bitmap_size : stock_icon_size;
    return QApplication::style()->standardIcon(stock_pictures[id - 1].source).pixmap(stock_size).toImage();
}

QColor n_cst_buttonsrv_newstyle::of_getmaskcolor(const QImage& bitmap)
{
    return bitmap.isNull() ? QColor() : bitmap.pixelColor(0, 0);
}

int n_cst_buttonsrv_newstyle::of_getresourceid(const QString& name, picture_kind& kind)
{
    if (name.isEmpty())
        return -1;
    const int bitmap_id = of_getbitmapid(name);
    kind = bitmap_id > 0 ? picture_kind::bitmap : picture_kind::icon;
    return bitmap_id > 0 ? bitmap_id : of_geticonid(name);
}

int n_cst_buttonsrv_newstyle::of_getbitmapid(const QString& name)
{
    return stock_id(name, picture_kind::bitmap);
}

int n_cst_buttonsrv_newstyle::of_geticonid(const QString& name)
{
    return stock_id(name, picture_kind::icon);
}

void n_cst_buttonsrv_newstyle::of_loadimages()
{
    iul_icon = of_loadimage(is_image, iui_imagesize);
    iul_hoticon = of_loadimage(is_hotimage, iui_imagesize);
    of_layout();
}

void n_cst_buttonsrv_newstyle::of_destroyimages()
{
    iul_icon = {};
    iul_hoticon = {};
}

int n_cst_buttonsrv_newstyle::image_size() const
{
    return iui_imagesize == 0 ? default_image_size : iui_imagesize;
}

void n_cst_buttonsrv_newstyle::of_layout()
{
    istr_client = iuo_button->rect();
    istr_textrect = istr_client;
    if (iul_icon.isNull())
        return;

    iui_imagesize = image_size();
    istr_imagerect = istr_client;
    // One pixel stays free between the picture and the text.
    const int strip = iui_imagesize + 1;
    switch (ii_imageposition) {
    case image_position::left:
        istr_textrect.adjust(strip, 0, 0, 0);
        istr_imagerect.setWidth(iui_imagesize);
        break;
    case image_position::top:
        istr_textrect.adjust(0, strip, 0, 0);
        istr_imagerect.setHeight(iui_imagesize);
        break;
    case image_position::right:
        istr_textrect.adjust(0, 0, -strip, 0);
        istr_imagerect.setLeft(istr_client.width() - iui_imagesize);
        break;
    case image_position::bottom:
        istr_textrect.adjust(0, 0, 0, -strip);
        istr_imagerect.setTop(istr_client.height() - iui_imagesize);
        break;
    case image_position::no_split:
        break;
    }
}

void n_cst_buttonsrv_newstyle::of_drawfocus(QPainter& painter) const
{
    if (!ib_focusrect || !iuo_button->hasFocus())
        return;

    // Every second pixel is inverted, which shows on any background.
    const auto dot = [&](int x, int y) {
        if ((x + y) % 2 != 0)
            painter.fillRect(x, y, 1, 1, Qt::white);
    };
    const QRect frame = istr_client.adjusted(focus_inset, focus_inset, -focus_inset, -focus_inset);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    for (int x = frame.left(); x <= frame.right(); ++x) {
        dot(x, frame.top());
        dot(x, frame.bottom());
    }
    for (int y = frame.top() + 1; y < frame.bottom(); ++y) {
        dot(frame.left(), y);
        dot(frame.right(), y);
    }
    painter.restore();
}

} // namespace smsbot

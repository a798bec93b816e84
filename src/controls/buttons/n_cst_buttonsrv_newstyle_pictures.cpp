#include "controls/buttons/n_cst_buttonsrv_newstyle.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QtEndian>

#include <algorithm>
#include <optional>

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

// Where a bitmap file's headers keep what the whole file's size depends on.
namespace bitmap_file {
constexpr qsizetype pixels_offset = 10;
constexpr qsizetype info_size = 14;
constexpr qsizetype width = 18;
constexpr qsizetype old_height = 20;
constexpr qsizetype old_bits_per_pixel = 24;
constexpr qsizetype height = 22;
constexpr qsizetype bits_per_pixel = 28;
constexpr qsizetype compression = 30;
constexpr qsizetype compressed_size = 34;
constexpr quint32 old_info_size = 12;
constexpr quint32 least_info_size = 40;
constexpr quint32 rle8 = 1;
constexpr quint32 rle4 = 2;
} // namespace bitmap_file

template <class Number>
std::optional<qint64> read_at(const QByteArray& bytes, qsizetype at)
{
    if (at + qsizetype{sizeof(Number)} > bytes.size())
        return std::nullopt;
    return qFromLittleEndian<Number>(bytes.constData() + at);
}

// How long the headers say that the file is, or nothing when they cannot be read.
std::optional<qint64> promised_size(const QByteArray& bytes)
{
    using namespace bitmap_file;
    const auto offset = read_at<quint32>(bytes, pixels_offset);
    const auto info = read_at<quint32>(bytes, info_size);
    if (!bytes.startsWith("BM") || !offset || !info)
        return std::nullopt;

    const bool old_style = *info == old_info_size;
    if (!old_style && *info < least_info_size)
        return std::nullopt;
    const auto columns = old_style ? read_at<quint16>(bytes, width) : read_at<qint32>(bytes, width);
    const auto rows = old_style ? read_at<quint16>(bytes, old_height) : read_at<qint32>(bytes, height);
    const auto depth = read_at<quint16>(bytes, old_style ? old_bits_per_pixel : bits_per_pixel);
    const auto packing = old_style ? std::optional<qint64>(0) : read_at<quint32>(bytes, compression);
    if (!columns || !rows || !depth || !packing || *columns < 0)
        return std::nullopt;

    // The size of run-length data is only known from its header field.
    if (*packing == rle8 || *packing == rle4) {
        const auto packed = read_at<quint32>(bytes, compressed_size);
        return packed ? std::optional(*offset + *packed) : std::nullopt;
    }
    // A row takes whole 32-bit words; a negative height stands for rows stored from the top.
    const qint64 row_bytes = (*columns * *depth + 31) / 32 * 4;
    return *offset + row_bytes * qAbs(*rows);
}

// Qt reads a bitmap file that ends early without complaint, and gives the rows that are missing from
// whatever memory held.
QImage whole_bitmap(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const auto promised = promised_size(bytes);
    return promised && bytes.size() >= *promised ? QImage::fromData(bytes, "bmp") : QImage();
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
        const QImage bitmap = sized(whole_bitmap(name), size, Qt::FastTransformation);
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

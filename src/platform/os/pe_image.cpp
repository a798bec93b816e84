#include "platform/os/pe_image.h"

#include <QFile>
#include <QtEndian>

namespace smsbot {
namespace {

// Offsets and sizes of the PE format.
constexpr qsizetype header_offset_at = 0x3C;
constexpr qsizetype file_header_size = 20;
constexpr qsizetype section_header_size = 40;
constexpr qsizetype import_descriptor_size = 20;
constexpr quint16 pe32_magic = 0x10B;
constexpr quint16 pe32_plus_magic = 0x20B;
// Where the import table's entry of the data directory lies in each optional header.
constexpr qsizetype pe32_import_entry = 104;
constexpr qsizetype pe32_plus_import_entry = 120;
// Larger files are no library that a shop's decoder would be.
constexpr qint64 largest_file = qint64{256} * 1024 * 1024;

class bytes {
public:
    explicit bytes(QByteArray content) : content_(std::move(content)) {}

    template <typename T>
    std::optional<T> at(qsizetype offset) const
    {
        if (offset < 0 || offset + qsizetype(sizeof(T)) > content_.size())
            return std::nullopt;
        return qFromLittleEndian<T>(content_.constData() + offset);
    }

    std::optional<QString> text_at(qsizetype offset) const
    {
        if (offset < 0 || offset >= content_.size())
            return std::nullopt;
        const qsizetype end = content_.indexOf('\0', offset);
        if (end < 0)
            return std::nullopt;
        return QString::fromLatin1(content_.constData() + offset, end - offset);
    }

private:
    QByteArray content_;
};

struct section {
    quint32 address, size, file_offset;
};

// Where a relative virtual address lies in the file.
std::optional<qsizetype> file_offset(const std::vector<section>& sections, quint32 address)
{
    for (const section& each : sections)
        if (address >= each.address && address - each.address < each.size)
            return qsizetype(each.file_offset) + (address - each.address);
    return std::nullopt;
}

} // namespace

std::optional<pe_image> read_pe_image(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largest_file)
        return std::nullopt;
    const bytes content(file.readAll());
    if (content.at<quint16>(0) != 0x5A4D) // "MZ"
        return std::nullopt;
    const std::optional<quint32> pe = content.at<quint32>(header_offset_at);
    if (!pe || content.at<quint32>(*pe) != 0x4550) // "PE\0\0"
        return std::nullopt;

    const qsizetype header = *pe + 4;
    const std::optional<quint16> machine = content.at<quint16>(header);
    const std::optional<quint16> section_count = content.at<quint16>(header + 2);
    const std::optional<quint16> optional_size = content.at<quint16>(header + 16);
    if (!machine || !section_count || !optional_size)
        return std::nullopt;
    pe_image image{.machine = *machine};

    const qsizetype optional_header = header + file_header_size;
    const std::optional<quint16> magic = content.at<quint16>(optional_header);
    const qsizetype import_entry = magic == pe32_magic        ? pe32_import_entry
                                   : magic == pe32_plus_magic ? pe32_plus_import_entry
                                                              : 0;
    if (import_entry == 0 || import_entry + 8 > *optional_size)
        return image;

    std::vector<section> sections;
    for (qsizetype i = 0, at = optional_header + *optional_size; i < *section_count;
         ++i, at += section_header_size) {
        const auto virtual_size = content.at<quint32>(at + 8);
        const auto address = content.at<quint32>(at + 12);
        const auto raw_size = content.at<quint32>(at + 16);
        const auto raw_offset = content.at<quint32>(at + 20);
        if (!virtual_size || !address || !raw_size || !raw_offset)
            return std::nullopt;
        sections.push_back({*address, std::max(*virtual_size, *raw_size), *raw_offset});
    }

    const std::optional<quint32> imports = content.at<quint32>(optional_header + import_entry);
    if (!imports || *imports == 0)
        return image;
    std::optional<qsizetype> descriptor = file_offset(sections, *imports);
    for (; descriptor; *descriptor += import_descriptor_size) {
        const std::optional<quint32> name = content.at<quint32>(*descriptor + 12);
        if (!name || *name == 0)
            break;
        const std::optional<qsizetype> name_at = file_offset(sections, *name);
        const std::optional<QString> text = name_at ? content.text_at(*name_at) : std::nullopt;
        if (!text)
            break;
        image.imports << *text;
    }
    return image;
}

} // namespace smsbot

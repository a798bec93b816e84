#include "platform/os/autostart.h"

namespace smsbot::autostart {

// Windows acts on the Run value itself.
bool set_desktop_entry(const QString&, bool)
{
    return true;
}

// Windows starts nothing from the Run key whose command is longer than this.
constexpr qsizetype longest_run_command = 260;

QString refusal(const QString& program_path)
{
    const qsizetype length = program_path.size() + 2;
    if (length <= longest_run_command)
        return {};
    return QString("程序路径太长（%1 个字符），Windows 不能在登录时启动它：启动命令最多 %2 个字符。"
                   "请把程序放到路径较短的文件夹中。")
        .arg(length)
        .arg(longest_run_command);
}

bool is_same_path(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace smsbot::autostart

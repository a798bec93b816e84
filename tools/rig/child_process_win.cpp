#include "rig/child_process.h"

#include <windows.h>

// After windows.h, which it needs.
#include <psapi.h>

namespace smsbot::rig {
namespace {

// Every child joins one job, which Windows ends together with its last handle: ours, however we end.
HANDLE children_job()
{
    static const HANDLE job = [] {
        const HANDLE created = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        return created;
    }();
    return job;
}

} // namespace

child_process::child_process() = default;

void child_process::launch(const QString& program, const QStringList& arguments)
{
    start(program, arguments);
    if (!waitForStarted())
        throw std::runtime_error((program + ": " + errorString()).toStdString());
    const HANDLE process = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(processId()));
    if (process) {
        AssignProcessToJobObject(children_job(), process);
        CloseHandle(process);
    }
}

qint64 child_process::resident_bytes() const
{
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(processId()));
    if (!process)
        return 0;
    PROCESS_MEMORY_COUNTERS counters{};
    const bool known = GetProcessMemoryInfo(process, &counters, sizeof counters);
    CloseHandle(process);
    return known ? qint64(counters.WorkingSetSize) : 0;
}

} // namespace smsbot::rig

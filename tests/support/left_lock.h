#pragma once

#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace smsbot::test {

// The lock file that a copy which has ended leaves at the path, as it would have written it on the computer
// of that name, and a day old. On this computer its process is gone; a lock of another one is seen here as a
// file only, as on a network share that does not pass system locks.
inline void leave_lock(const QString& path, const QString& computer)
{
    QLockFile own(path);
    ASSERT_TRUE(own.tryLock(0));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    own.unlock();
    ASSERT_GE(lines.size(), 4);

    if (computer == lines[2]) {
        QProcess ended;
        ended.start("sleep", {"0.1"});
        ASSERT_TRUE(ended.waitForStarted());
        lines[0] = QByteArray::number(ended.processId());
        ASSERT_TRUE(ended.waitForFinished());
    } else {
        lines[2] = computer.toUtf8();
        // The machine's own identity, which another computer does not share.
        lines[3] = QByteArray(lines[3].size(), 'f');
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    file.write(lines.join('\n'));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFile::FileModificationTime));
}

} // namespace smsbot::test

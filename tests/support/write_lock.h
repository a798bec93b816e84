#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace smsbot::test {

// A till's transaction that holds SQLite's write lock, on a connection and a thread of its own, until it is
// released or for a few seconds.
class write_lock {
public:
    // Longer than any turn of a window that answers; short enough that a frozen one fails a test quickly.
    static constexpr std::chrono::seconds held_for_at_most{4};

    explicit write_lock(const QString& database) : thread_([this, database] { hold(database); })
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return locked_; });
    }
    ~write_lock()
    {
        release();
        thread_.join();
    }
    Q_DISABLE_COPY_MOVE(write_lock)

    void release()
    {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    void hold(const QString& database)
    {
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase till = QSqlDatabase::addDatabase("QSQLITE", name);
            till.setDatabaseName(database);
            QSqlQuery query(till.open() ? till : QSqlDatabase());
            if (!query.exec("BEGIN IMMEDIATE"))
                ADD_FAILURE() << query.lastError().text().toStdString();
            {
                std::unique_lock lock(mutex_);
                locked_ = true;
                changed_.notify_all();
                changed_.wait_for(lock, held_for_at_most, [&] { return released_; });
            }
            query.exec("COMMIT");
        }
        QSqlDatabase::removeDatabase(name);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool locked_ = false;
    bool released_ = false;
    std::thread thread_;
};

} // namespace smsbot::test
